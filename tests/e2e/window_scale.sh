#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SCALE 2 on a large screen: the window is twice the picture's size, every 2 by 2 block of
# it one colour (sharp, nearest-neighbour pixels), and the pointer still lands on the
# items it is over: clicking QUIT and then YES at twice their places ends the game.
set -u
here=$(cd "$(dirname "$0")" && pwd)
export QZ_SCREEN=1920x1400x24
source "$here/xvfb_session.bash" "$1"

printf 'FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 0\nMUSIC 0\nVOLUME 0\nSCALE 2\n' > "$qz_dir/game.cfg"
qz_start_at_main_menu
grep -qx 'WINDOW_SCALE: 2' "$qz_log" || qz_fail "the game did not ask for a window scale of 2"
qz_pointer 1500 1150  # off every item, so none is highlighted
qz_drawn
qz_shot scaled
size=$(identify -format %wx%h "$qz_shots/scaled.png")
[ "$size" = 1600x1200 ] || qz_fail "the window is $size, not 1600x1200"
# Halving by picking one pixel of each block and doubling again gives the same picture
# only when every block is one colour.
convert "$qz_shots/scaled.png" -sample 50% -sample 200% "$qz_tmp/blocks.png"
differ=$(compare -metric AE "$qz_shots/scaled.png" "$qz_tmp/blocks.png" null: 2>&1 | cut -d' ' -f1)
[ "$differ" = 0 ] || qz_fail "$differ pixels differ from their 2 by 2 block"

qz_click 840 962   # QUIT: the picture's (420, 481)
qz_await 'menu 2'  # the question over the main menu
qz_drawn
qz_click 960 656   # YES: the picture's (480, 328)
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
grep -qx 'SCALE 2' "$qz_dir/game.cfg" || qz_fail "the scale setting was not written back"
echo "window scale: ok ($size, every 2 by 2 block one colour, clicks land on their items)"
