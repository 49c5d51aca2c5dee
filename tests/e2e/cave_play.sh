#!/usr/bin/env bash
# The cave runs in the real game: from the first level's help into the cave, the player
# holds the right arrow and digs along the top row; the cave's picture changes where the
# player went, and the game still quits in order.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

qz_colours() { convert "$qz_shots/$1.png" -format %k info:; }
# Differing pixels within the top two cell rows of the cave (the window is 800 by 600).
top_rows_diff() {
  convert "$qz_shots/$1.png" -crop 800x80+0+40 +repage "$qz_tmp/$1_top.png"
  convert "$qz_shots/$2.png" -crop 800x80+0+40 +repage "$qz_tmp/$2_top.png"
  compare -metric AE "$qz_tmp/$1_top.png" "$qz_tmp/$2_top.png" null: 2>&1 | cut -d' ' -f1
}

qz_start
xdotool mousemove --window "$qz_window" 400 252
for _ in $(seq 50); do
  sleep 0.2
  qz_shot main
  [ "$(qz_colours main)" -gt 8 ] && break
done
qz_key Return Return Return Return   # PLAY, EASY, the first level, past its help
sleep 0.5
qz_shot before
xdotool windowfocus --sync "$qz_window" 2>/dev/null || xdotool windowfocus "$qz_window"
xdotool keydown Right; sleep 1.5; xdotool keyup Right
sleep 0.5
qz_shot after
changed=$(top_rows_diff before after)
[ "${changed%.*}" -gt 3000 ] 2>/dev/null || qz_fail "the player did not dig along the top row ($changed pixels changed)"
qz_key Escape Down Down Down Down Return Up Return Down Return   # leave the level, QUIT, YES
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
[ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "the game did not shut down in order"
echo "cave play: ok ($changed pixels changed along the player's way)"
