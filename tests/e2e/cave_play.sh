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

qz_start_at_main_menu
xdotool mousemove --window "$qz_window" 400 252   # rests on PLAY
qz_drawn
first=$(head -n 1 "$qz_dir/data/levels_easy.txt" | cut -d' ' -f2)
qz_key Return; qz_await 'menu 5'                  # PLAY
qz_key Return; qz_await 'menu 15'                 # EASY
qz_key Return; qz_await "level $first [0-9-]+"    # the first level
if grep -q '^HELP' "$qz_dir/$first"; then
  qz_await 'menu 18'
  qz_key Return; qz_await 'choose 18 [0-9]+'      # past its help
fi
qz_drawn
qz_shot before
# The player digs right while the key is held: hold it until the top rows show the way dug.
qz_focus
xdotool keydown Right
changed=0
for _ in $(seq 100); do
  qz_sync
  qz_shot after
  changed=$(top_rows_diff before after)
  [ "${changed%.*}" -gt 3000 ] 2>/dev/null && break
  sleep 0.1
done
xdotool keyup Right
qz_sync
[ "${changed%.*}" -gt 3000 ] 2>/dev/null || qz_fail "the player did not dig along the top row ($changed pixels changed)"
qz_key Escape; qz_await 'menu 7'
qz_key Down Down Down Down Return; qz_await 'choose 7 5'   # LEAVE GAME
qz_await 'menu 1'
qz_key Up Return; qz_await 'menu 2'                       # QUIT
qz_key Down Return                                        # YES
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
[ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "the game did not shut down in order"
echo "cave play: ok ($changed pixels changed along the player's way)"
