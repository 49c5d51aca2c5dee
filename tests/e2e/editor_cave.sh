#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The level editor end to end: from the main menu's EDITOR item a new cave is made with
# the mouse and the keys (a start, earth, three crystals, CRYSTALS 3), saved, test-played
# to completion with the keys and so proven, then proven by SOLVE; MY CAVES shows it proven, the linter and the
# replay tool accept the files, and after a restart the cave is played from MY CAVES.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

# The pointer over cell (col, row) of the cave, seen by the game; a click there.
at_cell() { qz_pointer $(($1 * 40 + 20)) $(($2 * 40 + 20)); }
click_cell() { qz_click $(($1 * 40 + 20)) $(($2 * 40 + 20)); qz_drawn; }
repeat_key() { local n=$1 k=$2; for _ in $(seq "$n"); do qz_key "$k"; done; }
open_editor() {
  qz_start_at_main_menu
  xdotool mousemove --window "$qz_window" 420 382; qz_drawn   # over EDITOR, the fifth item
  # The editor reads the key-up of this Return in its own loop, which reports no key
  # events: wait for its page, not for the key-up (that wait once took 30 s each time).
  qz_focus
  xdotool key --delay 0 Return
  qz_await 'editor-page mycaves'
}

open_editor
qz_key n
qz_await 'editor-page draw'
# The mouse: a stroke of earth along row 2, then the fill tool floods the open floor with it.
at_cell 2 2; qz_mousedown; for c in 3 4 5 6 7 8; do at_cell $c 2; done; qz_mouseup
qz_key f; click_cell 9 9; qz_key b
# Three crystals by mouse: the palette stepped from earth (-) to the crystal (1).
repeat_key 8 bracketright
for c in 5 9 13; do click_cell $c 1; done
# The start by the keys alone: the cursor to (1,1), the palette back to the start, place it.
at_cell 1 1
repeat_key 13 bracketleft
qz_key Return
qz_drawn; qz_shot editor
# The settings: a title typed in, CRYSTALS raised from 1 to 3, a TIME of 21 seconds.
qz_key o
repeat_key 8 BackSpace
for k in T H R E E space I N space A space R O W; do qz_key "$k"; done
qz_key Down Right Right
qz_key Down Prior Prior Right
qz_drawn; qz_shot settings
qz_key Escape Tab
qz_drawn; qz_shot palette
qz_key Tab ctrl+s
qz_await 'cave-saved data/level/custom/cave01.dat'
cave=$qz_dir/data/level/custom/cave01.dat
grep -q "^CRYSTALS 3$" "$cave" || qz_fail "the saved cave does not ask for 3 crystals"
grep -q "^TIME 21$" "$cave" || qz_fail "the saved cave has no time limit of 21 seconds"
[ "$(head -n 1 "$cave")" = "THREE IN A ROW" ] || qz_fail "the saved cave has the title '$(head -n 1 "$cave")'"
linted=$(cd "$qz_dir" && ./quarzel-tool lint data/level/custom/cave01.dat) || qz_fail "the linter finds fault with the cave: $linted"
qz_key t
qz_await 'test-play start'
qz_focus; xdotool keydown Right
qz_await 'test-play completed' 60
xdotool keyup Right
[ -f "$qz_dir/data/level/custom/cave01.txt" ] || qz_fail "no proof beside the cave"
# SOLVE proves it again with the route search's own route, which replaces the proof.
qz_key v
qz_await 'solve solved [0-9]+' 60
grep -q '^# proven by the solver' "$qz_dir/data/level/custom/cave01.txt" || qz_fail "the solver wrote no proof"
qz_key Escape
qz_await 'editor-page mycaves'
qz_drawn; qz_shot mycaves_proven
replayed=$(cd "$qz_dir" && ./quarzel-tool replay data/level/custom/cave01.dat data/level/custom/cave01.txt)
[ "${replayed%% *}" = solved ] || qz_fail "the proof does not replay: $replayed"
qz_key Escape
qz_await 'menu 1'
qz_key F10
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"

# Again from the start: the cave is still there, proven, and it plays in the game.
open_editor
qz_key p
qz_await 'level data/level/custom/cave01.dat 0'
qz_focus; xdotool keydown Right
qz_await 'solved 0' 60
xdotool keyup Right
qz_await 'menu 9'   # the end of the pack: its only cave is done
qz_key Return
qz_sync
[ "$(head -n 1 "$qz_dir/data/levels_custom.txt" | cut -d' ' -f1)" != 0 ] || qz_fail "the cave was not marked solved"
qz_key F10
qz_wait_exit
echo "editor cave: ok (proof $replayed)"
