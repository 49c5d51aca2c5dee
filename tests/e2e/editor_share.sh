#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A cave shared as one file, end to end: a region of one cave of MY CAVES is copied into
# another through the editor's window (a drag with the pointer, Ctrl+C, Ctrl+V, Ctrl+S),
# which needs it to be completed; that cave is proven by a test-play, the pack named, and
# the cave exported to ~/Quarzel; quarzel-tool imports it elsewhere as PROVEN and refuses
# hostile files with one line and exit 2; a fresh player folder imports it in the game and
# plays it from PLAY, and the editor's MY CAVES then shows its best run and watches it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

export HOME=$qz_tmp/home
unset XDG_DOCUMENTS_DIR
mkdir -p "$HOME"
enter_editor() {
  xdotool mousemove --window "$qz_window" 420 382; qz_drawn   # over EDITOR, the fifth item
  qz_key Return
  qz_await 'editor-page mycaves'
}
open_editor() {
  qz_start_at_main_menu
  enter_editor
}
# A pointer drag in the editor's window from one cell to another (cells are 40 pixels).
drag_cells() {  # COL0 ROW0 COL1 ROW1
  qz_pointer $(($1 * 40 + 20)) $(($2 * 40 + 20))
  qz_mousedown
  qz_pointer $(($3 * 40 + 20)) $(($4 * 40 + 20))
  qz_mouseup
}
custom=$qz_dir/data/level/custom
mkdir -p "$custom"
write_cave() {  # FILE TITLE ROW1
  printf '%s\nXXXXXXXXXXXXXXXXXXXX\n%s\n' "$2" "$3" > "$1"
  for _ in $(seq 12); do printf 'X------------------X\n' >> "$1"; done
  printf 'XXXXXXXXXXXXXXXXXXXX\nDECO 5 5 187 0\nCRYSTALS 1\n' >> "$1"
}
# "Share me" has no crystal until the region of "Source" holding one is pasted beside its start.
write_cave "$custom/cave01.dat" 'Share me' 'XS                 X'
write_cave "$custom/cave02.dat" 'Source' 'X  1               X'
printf '0 data/level/custom/cave01.dat 0\n0 data/level/custom/cave02.dat 0\nEND\n' > "$qz_dir/data/levels_custom.txt"

open_editor
qz_key Down e                                  # Source
qz_await 'editor-page draw'
qz_key m
drag_cells 2 1 4 2
qz_key ctrl+c
qz_await 'region-copied 3 2'
qz_drawn; qz_shot region_selected
qz_key Escape Escape                           # the selection goes, then the page
qz_await 'editor-page mycaves'
qz_key Up e                                    # Share me
qz_await 'editor-page draw'
qz_pointer 100 60                              # the cursor follows the pointer to cell 2 1
qz_key ctrl+v
qz_await 'region-pasted 2 1'
qz_key ctrl+s
qz_await 'cave-saved data/level/custom/cave01.dat'
qz_drawn; qz_shot region_pasted
[ "$(sed -n 3p "$custom/cave01.dat")" = 'XS 1               X' ] || qz_fail "the region was not pasted: $(sed -n 3p "$custom/cave01.dat")"
[ "$(sed -n 3p "$custom/cave02.dat")" = 'X  1               X' ] || qz_fail "copying changed the source cave"
cave_bytes=$(md5sum < "$custom/cave01.dat")
qz_key t
qz_await 'test-play start'
qz_key BackSpace                               # taken back by the game's rewind, to its start
qz_await 'rewind 0'
qz_focus; xdotool keydown Right
qz_await 'test-play completed' 60
xdotool keyup Right
[ "$(md5sum < "$custom/cave01.dat")" = "$cave_bytes" ] || qz_fail "the test-play changed the cave file"
qz_key Escape Escape                           # the pasted region's selection goes, then the page
qz_await 'editor-page mycaves'
# The pack's title and author, typed on its page: export names the author.
qz_key t
qz_await 'editor-page pack'
qz_focus; xdotool type --delay 20 'Deep Caves'
qz_key Down
qz_focus; xdotool type --delay 20 'Ann'
qz_drawn; qz_shot pack_settings
qz_key Return
qz_await 'pack-saved Deep Caves'
grep -qx 'PACK AUTHOR Ann' "$qz_dir/data/levels_custom.txt" || qz_fail "the pack's author is not in its list"
qz_key x
qz_await "cave-exported $HOME/Quarzel/Share_me.qzcave"
shared=$HOME/Quarzel/Share_me.qzcave
qz_drawn; qz_shot mycaves_exported
# PLAY names the pack under the packs it offers.
qz_key Escape
qz_await 'menu 1'
xdotool mousemove --window "$qz_window" 400 252; qz_drawn   # over PLAY
qz_key Return
qz_await 'menu 5'
qz_drawn; qz_shot scenario_pack
qz_key F10
qz_wait_exit

head -n 1 "$shared" | grep -qx 'QZCAVE 1' || qz_fail "the export is no shared cave file"
grep -qx 'AUTHOR Ann' "$shared" || qz_fail "the export does not name the pack's author"
grep -q '^# cave-hash ' "$shared" || qz_fail "the export carries no proof"

# The tool: a clean copy of the game folder takes it as PROVEN; hostile files are refused.
tool_dir=$qz_tmp/tool_game
cp -r "$1" "$tool_dir"
rm -rf "$tool_dir/data/level/custom" "$tool_dir/data/levels_custom.txt"
out=$(cd "$tool_dir" && ./quarzel-tool import "$shared"); status=$?
[ "$status" -eq 0 ] && [ "$out" = PROVEN ] || qz_fail "quarzel-tool import said '$out' ($status)"
cmp -s "$tool_dir/data/level/custom/cave01.dat" "$custom/cave01.dat" || qz_fail "the imported cave differs"
head -c 100 "$shared" > "$qz_tmp/cut.qzcave"
head -c 3000 /dev/urandom > "$qz_tmp/noise.qzcave"
sed 's/^1 R$/1 L/; s/^\([0-9]*\) R$/\1 L/' "$shared" > "$qz_tmp/lies.qzcave"
for hostile in cut noise lies; do
  before=$(cd "$tool_dir" && find data/level/custom data/levels_custom.txt -type f -exec md5sum {} + | sort)
  out=$(cd "$tool_dir" && ./quarzel-tool import "$qz_tmp/$hostile.qzcave"); status=$?
  [ "$status" -eq 2 ] || qz_fail "$hostile: exit $status"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || qz_fail "$hostile: more than one line: $out"
  case $out in *REFUSED*) ;; *) qz_fail "$hostile: no refusal: $out" ;; esac
  after=$(cd "$tool_dir" && find data/level/custom data/levels_custom.txt -type f -exec md5sum {} + | sort)
  [ "$before" = "$after" ] || qz_fail "$hostile: the refused file changed MY CAVES"
done
out=$(cd "$tool_dir" && ./quarzel-tool export data/level/custom/cave01.dat "$qz_tmp/again.qzcave"); status=$?
[ "$status" -eq 0 ] || qz_fail "quarzel-tool export: $out"

# A fresh player folder: MY CAVES empty, the file imported in the game and played.
rm -rf "$custom" "$qz_dir/data/levels_custom.txt"
open_editor
qz_key i
qz_await 'editor-page import 1'
qz_drawn; qz_shot import_chooser
qz_key Return
qz_await 'cave-imported PROVEN 0'
qz_drawn; qz_shot mycaves_imported
cmp -s "$custom/cave01.dat" "$tool_dir/data/level/custom/cave01.dat" || qz_fail "the game's import differs"
# Played from PLAY, where MY CAVES is a pack like the others, the seventh.
qz_key Escape
qz_await 'menu 1'
xdotool mousemove --window "$qz_window" 400 252; qz_drawn   # over PLAY
qz_key Return
qz_await 'menu 5'
for _ in $(seq 6); do qz_key Down; done
qz_key Return
qz_await 'choose 5 [0-9]+'
[ "$qz_event" = "choose 5 7" ] || qz_fail "chose the wrong pack ($qz_event)"
qz_await 'menu 15'; qz_drawn; qz_shot play_mycaves
qz_key Return
qz_await 'level data/level/custom/cave01.dat [0-9-]+'
qz_focus; xdotool keydown Right
qz_await 'solved 0' 60
xdotool keyup Right
qz_await 'record data/records/custom/data/level/custom/cave01.txt [0-9]+'
# Back in the editor, MY CAVES shows the best run just kept and W watches it.
qz_await 'menu 9'                              # the pack is finished
qz_key Return
qz_await 'level data/level/custom/cave01.dat [0-9-]+'
qz_key Escape Down Down Down Down Return       # leave the cave
qz_await 'menu 1'
enter_editor
qz_drawn; qz_shot mycaves_best_run
qz_key w
qz_await 'watch 0'
qz_await 'watched 0' 60
qz_key F10
qz_wait_exit
echo "editor share: ok (a region copied between caves, exported, imported by the tool and the game, hostile files refused, its best run watched from the editor)"
