#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# screenshots.sh GAME_DIR SOURCE_DIR OUT_DIR: the screenshots the metainfo publishes, taken
# of the game as built: main-menu.png, cave.png, editor.png and best-times.png, 800 by 600,
# with the pointer parked in the window's last pixel so none shows. The best-times table
# shows best runs made from the shipped solutions of the easy pack (checked by
# quarzel-tool verify-records before they are shown).
set -u
source_dir=$(cd "$2" && pwd)
mkdir -p "$3"
export QZ_SHOTS=$(cd "$3" && pwd)
source "$source_dir/tests/e2e/xvfb_session.bash" "$1"
# Music off: a machine without an audio output would otherwise show its notice in the top row.
echo "MUSIC 0" >"$qz_dir/game.cfg"

# A best run as the game writes it: the solution's runs up to the step that solves the level.
plant_record() {  # LEVEL_NUMBER
  local name=easy$1 level=data/level/easy$1.dat
  local solved; solved=$(cd "$qz_dir" && ./quarzel-tool replay "$level" "$source_dir/data/solutions/$name.txt")
  [ "${solved%% *}" = solved ] || qz_fail "$name does not replay solved: $solved"
  mkdir -p "$qz_dir/data/records/easy"
  python3 "$source_dir/tools/make_record.py" "$qz_dir/$level" "$level" "${solved#solved }" \
    "$source_dir/data/solutions/$name.txt" >"$qz_dir/data/records/easy/$name.txt"
}
for n in 01 02 03 04 05 06; do plant_record "$n"; done
checked=$(cd "$qz_dir" && ./quarzel-tool verify-records data/records/easy) || qz_fail "the planted best runs do not verify: $checked"

park_pointer() { xdotool mousemove --window "$qz_window" 799 599; qz_drawn; }
shot() { park_pointer; qz_shot "$1"; }

# A menu item stays chosen once the pointer has been over it, also after the pointer is parked.
qz_start_at_main_menu
xdotool mousemove --window "$qz_window" 400 252; qz_drawn   # over PLAY
shot main-menu
qz_key Return; qz_await 'menu 5'                    # PLAY
qz_key Return; qz_await 'menu 15'                   # EASY
qz_key t; qz_await 'menu 10'                        # the pack's best times
shot best-times
qz_key Escape; qz_await 'menu 15'
qz_key Return; qz_await 'level data/level/[^ ]+ .*'  # the first level, its help first
grep -qx 'qz-event: menu 18' "$qz_log" && { qz_key Return; qz_await 'choose 18 [0-9]+'; }
shot cave
qz_key F10
qz_wait_exit

# The editor with a small cave drawn: a stroke of earth, crystals, the start.
qz_start_at_main_menu
xdotool mousemove --window "$qz_window" 420 382; qz_drawn   # over EDITOR
park_pointer
qz_key Return; qz_await 'editor-page mycaves'
qz_key n; qz_await 'editor-page draw'
at_cell() { qz_pointer $(($1 * 40 + 20)) $(($2 * 40 + 20)); }
click_cell() { qz_click $(($1 * 40 + 20)) $(($2 * 40 + 20)); qz_drawn; }
at_cell 2 6; qz_mousedown; for c in $(seq 3 17); do at_cell "$c" 6; done; qz_mouseup
at_cell 2 9; qz_mousedown; for c in $(seq 3 17); do at_cell "$c" 9; done; qz_mouseup
for _ in 1 2 3 4 5 6 7 8; do qz_key bracketright; done
for c in 4 8 12 16; do click_cell "$c" 8; done
at_cell 2 8
for _ in $(seq 13); do qz_key bracketleft; done
qz_key Return
# The pointer goes to the window's last pixel, taking the cell cursor with it; the arrows
# bring the cursor back onto the start, so only the cursor shows there.
park_pointer
for _ in $(seq 17); do qz_key Left; done
for _ in $(seq 6); do qz_key Up; done
qz_drawn; qz_shot editor
# Left unsaved: the session's end takes the game down with its scratch folder.

for name in main-menu cave editor best-times; do
  [ "$(identify -format %wx%h "$QZ_SHOTS/$name.png" 2>/dev/null)" = 800x600 ] || qz_fail "$name.png is not 800 by 600"
done
echo "screenshots: $QZ_SHOTS"
