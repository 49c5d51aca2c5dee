#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
qz_play_first_easy_level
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
qz_leave_cave_and_quit
echo "cave play: ok ($changed pixels changed along the player's way)"
