#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game in a real window: it starts, draws, quits on F10 and writes game.cfg back.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

qz_start_at_main_menu
qz_shot started
colours=$(convert "$qz_shots/started.png" -format %k info:)
qz_key F10
qz_wait_exit
qz_await quit

[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
for line in "Initializing SDL." "SDL initialized." "Set 800x600 at 16 bits-per-pixel mode" "Quiting SDL." "Quiting...."; do
  grep -qxF "$line" "$qz_log" || qz_fail "missing line: $line"
done
grep -q '^VIDEO_DRIVER: ' "$qz_log" || qz_fail "missing VIDEO_DRIVER line"
[ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "Quiting.... is not the last line"
[ -f "$qz_dir/game.cfg" ] || qz_fail "no game.cfg written"
seven=$(head -n 7 "$qz_dir/game.cfg" | cut -d' ' -f1 | tr '\n' ' ')
[ "$seven" = "FULLSCREEN COLOR_DEPTH SHOW_FPS PLAY_DEMO PLAYER MUSIC VOLUME " ] || qz_fail "game.cfg does not start with the seven settings: $seven"
grep -qx 'KEY_UP 273 1025' "$qz_dir/game.cfg" || qz_fail "game.cfg lacks the key bindings after the seven settings"
head -n 1 "$qz_dir/game.cfg" | grep -qx 'FULLSCREEN 0' || qz_fail "game.cfg starts wrong"
[ "$colours" -gt 1 ] || qz_fail "the window shows a single colour"
echo "start and quit: ok ($colours colours on screen)"
