#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A cave shared as one file, end to end: a cave of MY CAVES is proven by a test-play and
# exported to ~/Quarzel; quarzel-tool imports it elsewhere as PROVEN and refuses hostile
# files with one line and exit 2; a fresh player folder imports it in the game and plays it
# from PLAY.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

export HOME=$qz_tmp/home
unset XDG_DOCUMENTS_DIR
mkdir -p "$HOME"
open_editor() {
  qz_start_at_main_menu
  xdotool mousemove --window "$qz_window" 420 382; qz_drawn   # over EDITOR, the fifth item
  qz_key Return
  qz_await 'editor-page mycaves'
}
custom=$qz_dir/data/level/custom
mkdir -p "$custom"
printf 'Share me\nXXXXXXXXXXXXXXXXXXXX\nXS1                X\n' > "$custom/cave01.dat"
for _ in $(seq 12); do printf 'X------------------X\n' >> "$custom/cave01.dat"; done
printf 'XXXXXXXXXXXXXXXXXXXX\nDECO 5 5 187 0\nCRYSTALS 1\n' >> "$custom/cave01.dat"
printf '0 data/level/custom/cave01.dat 0\nEND\n' > "$qz_dir/data/levels_custom.txt"
cave_bytes=$(md5sum < "$custom/cave01.dat")

open_editor
qz_key e
qz_await 'editor-page draw'
qz_key t
qz_await 'test-play start'
qz_focus; xdotool keydown Right
qz_await 'test-play completed' 60
xdotool keyup Right
[ "$(md5sum < "$custom/cave01.dat")" = "$cave_bytes" ] || qz_fail "the test-play changed the cave file"
qz_key Escape
qz_await 'editor-page mycaves'
qz_key x
qz_await "cave-exported $HOME/Quarzel/Share_me.qzcave"
shared=$HOME/Quarzel/Share_me.qzcave
qz_drawn; qz_shot mycaves_exported
qz_key F10
qz_wait_exit

head -n 1 "$shared" | grep -qx 'QZCAVE 1' || qz_fail "the export is no shared cave file"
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
qz_key F10
qz_wait_exit
echo "editor share: ok (exported, imported by the tool and the game, hostile files refused)"
