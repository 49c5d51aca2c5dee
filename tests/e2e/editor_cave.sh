#!/usr/bin/env bash
# The level editor end to end: from the main menu's EDITOR item a new cave is made with
# the mouse and the keys (a start, earth, three crystals, CRYSTALS 3), saved, test-played
# to completion with the keys and so proven; MY CAVES shows it proven, the replay tool
# accepts its proof, and after a restart the cave is played from MY CAVES.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"
export QZ_TEST_EVENTS=1

# Waits until the game has printed a line matching REGEX (the editor's qz-event lines).
wait_line() {
  for _ in $(seq "${2:-300}"); do
    grep -qE "$1" "$qz_log" 2>/dev/null && return 0
    kill -0 "$qz_game" 2>/dev/null || qz_fail "the game ended while waiting for '$1'"
    sleep 0.1
  done
  qz_shot waited_in_vain; qz_fail "no line '$1'"
}
focus() { timeout 5 xdotool windowfocus --sync "$qz_window" 2>/dev/null || xdotool windowfocus "$qz_window"; }
# Cell (col, row) of the cave: its centre in window pixels.
at_cell() { xdotool mousemove --window "$qz_window" $(($1 * 40 + 20)) $(($2 * 40 + 20)); sleep 0.15; }
click_cell() { at_cell "$1" "$2"; xdotool click 1; sleep 0.2; }
keys() { focus; xdotool key --delay 120 "$@"; sleep 0.3; }
hold_right_until() {
  focus; xdotool keydown Right
  wait_line "$1" 400
  xdotool keyup Right
}
open_editor() {
  for _ in $(seq 50); do qz_shot main; [ "$(convert "$qz_shots/main.png" -format %k info:)" -gt 8 ] && break; sleep 0.2; done
  xdotool mousemove --window "$qz_window" 420 380; sleep 0.3; xdotool mousemove --window "$qz_window" 420 382; sleep 0.3; qz_shot menu_editor; keys Return   # EDITOR, the fifth item, under the pointer
  wait_line "qz-event: editor-page mycaves"
}

qz_start
open_editor
qz_shot mycaves_empty
keys n
wait_line "qz-event: editor-page draw"
# The mouse: a stroke of earth along row 2, then the fill tool floods the open floor with it.
at_cell 2 2; xdotool mousedown 1; for c in 3 4 5 6 7 8; do at_cell $c 2; done; xdotool mouseup 1
keys f; click_cell 9 9; keys b
# Three crystals by mouse: step the palette from earth (-) to the crystal (1).
keys bracketright bracketright bracketright bracketright bracketright bracketright bracketright bracketright
for c in 5 9 13; do click_cell $c 1; done
# The start by the keys alone: the cursor to (1,1), the palette back to the start, place it.
at_cell 1 1
keys bracketleft bracketleft bracketleft bracketleft bracketleft bracketleft bracketleft bracketleft bracketleft \
  bracketleft bracketleft bracketleft bracketleft
keys Return
qz_shot editor
# The settings: a title typed in, CRYSTALS raised from 1 to 3.
keys o
keys BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
focus; xdotool type --delay 100 "THREE IN A ROW"; sleep 0.3
keys Down Right Right
qz_shot settings
keys Escape
keys Tab
qz_shot palette
keys Tab
keys ctrl+s
wait_line "qz-event: cave-saved data/level/custom/cave01.dat"
grep -q "^CRYSTALS 3$" "$qz_dir/data/level/custom/cave01.dat" || qz_fail "the saved cave does not ask for 3 crystals"
linted=$(cd "$qz_dir" && ./quarzel-tool lint data/level/custom/cave01.dat) || qz_fail "the linter finds fault with the saved cave: $linted"
keys t
wait_line "qz-event: test-play start"
hold_right_until "qz-event: test-play completed"
[ -f "$qz_dir/data/level/custom/cave01.txt" ] || qz_fail "no proof beside the cave"
keys Escape
wait_line "qz-event: editor-page mycaves" 
sleep 0.5
qz_shot mycaves_proven
replayed=$(cd "$qz_dir" && ./quarzel-tool replay data/level/custom/cave01.dat data/level/custom/cave01.txt)
[ "${replayed%% *}" = solved ] || qz_fail "the proof does not replay: $replayed"
keys Escape F10
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"

# Again from the start: MY CAVES still lists it proven, and it plays in the game.
: > "$qz_log"
qz_start
open_editor
keys p
wait_line "qz-event: level-started data/level/custom/cave01.dat"
focus; xdotool keydown Right
for _ in $(seq 60); do
  sleep 0.5
  code=$(head -n 1 "$qz_dir/data/levels_custom.txt" | cut -d' ' -f1)
  [ "$code" != 0 ] && break
  xdotool key Return   # the end-of-game screen, once the cave is done
done
xdotool keyup Right
[ "$code" != 0 ] || qz_fail "the cave played from MY CAVES was not marked solved"
keys F10
qz_wait_exit
echo "editor cave: ok (proof $replayed)"
