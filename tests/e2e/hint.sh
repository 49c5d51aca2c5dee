#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A hint in the real game: in the first level, H and then HINT in the game menu each start a
# search that answers with a trail of arrows over the cave ahead of the player, while the
# frames go on; the game still quits in order.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

# Differing pixels between two screenshots.
shots_diff() { compare -metric AE "$qz_shots/$1.png" "$qz_shots/$2.png" null: 2>&1 | cut -d' ' -f1; }

qz_start_at_main_menu
qz_play_first_easy_level
qz_shot before
qz_key h; qz_await 'hint searching'
qz_await 'hint [1-9][0-9]*'
qz_drawn
qz_shot arrows
changed=$(shots_diff before arrows)
[ "${changed%.*}" -gt 300 ] 2>/dev/null || qz_fail "no trail drawn over the cave ($changed pixels changed)"
qz_key Escape; qz_await 'menu 7'
qz_key Down Down Down Down Down Down Return; qz_await 'choose 7 7'   # HINT
qz_await 'hint searching'
qz_await 'hint [1-9][0-9]*'
qz_leave_cave_and_quit
echo "hint: ok ($changed pixels of arrows)"
