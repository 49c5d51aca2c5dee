#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A timed level in the real game: the first easy level given two seconds, played without a
# key, runs out of time and the game-over menu opens; RETRY starts a new attempt with the
# whole limit, which runs out again; MAIN MENU leaves, and the game still quits in order.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

first=$(head -n 1 "$qz_dir/data/levels_easy.txt" | cut -d' ' -f2)
sed -i 's/^CRYSTALS /TIME 2\nCRYSTALS /' "$qz_dir/$first"
grep -q '^TIME 2$' "$qz_dir/$first" || qz_fail "no TIME line could be put into $first"

qz_start_at_main_menu
qz_play_first_easy_level
qz_shot timed_cave
qz_await 'out-of-time 0' 30
qz_await 'menu 3'
qz_drawn; qz_shot out_of_time
grep -q '^qz-event: dead ' "$qz_log" && qz_fail "running out of time was told as a death"

qz_key Return; qz_await 'choose 3 1'   # RETRY
qz_await "level $first [0-9-]+"
qz_await 'out-of-time 0' 30
qz_await 'menu 3'
qz_key Down Down Return; qz_await 'choose 3 3'   # MAIN MENU
qz_await 'menu 1'
qz_key Up Return; qz_await 'menu 2'            # QUIT
qz_key Down Return                             # YES
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
echo "out of time: ok (the game-over menu twice, after the whole limit each time)"
