#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game with the music option on and a piece behind the main menu: the piece
# starts with the backdrop cave (silently when there is no audio output) and the game
# still quits promptly and cleanly while it plays.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

printf 'FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 0\nMUSIC 1\nVOLUME 50\n' > "$qz_dir/game.cfg"
sed -i 's|^DEMO$|DEMO\nMUSIC data/music/title.mid|' "$qz_dir/data/level/main.dat"
grep -qx 'MUSIC data/music/title.mid' "$qz_dir/data/level/main.dat" || qz_fail "could not give the backdrop cave a piece"

qz_start_at_main_menu
qz_shot playing
qz_key F10
qz_wait_exit

[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
[ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "Quiting.... is not the last line"
grep -qx 'MUSIC 1' "$qz_dir/game.cfg" || qz_fail "the music setting was not written back"
echo "music on and quit: ok"
