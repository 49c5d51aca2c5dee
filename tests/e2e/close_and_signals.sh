#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's close request and the termination signals end the game the way F10 does:
# the shut-down runs in order and game.cfg is written, with the lines added after the seven.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

# Waits until the main menu is drawn over its cave (a picture of many colours).
wait_for_menu() {
  for _ in $(seq 50); do
    qz_shot "menu_$1"
    [ "$(convert "$qz_shots/menu_$1.png" -format %k info:)" -gt 8 ] && return 0
    sleep 0.2
  done
  qz_fail "$1: the main menu never showed"
}

check_clean_end() {
  [ "$qz_status" -eq 0 ] || qz_fail "$1: exit status $qz_status"
  [ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "$1: the game did not shut down in order"
  [ -f "$qz_dir/game.cfg" ] || qz_fail "$1: no game.cfg written"
  [ "$(head -n 7 "$qz_dir/game.cfg" | cut -d" " -f1 | tr "\n" " ")" = "FULLSCREEN COLOR_DEPTH SHOW_FPS PLAY_DEMO PLAYER MUSIC VOLUME " ] || qz_fail "$1: game.cfg does not start with its seven lines"
  grep -qx 'FPS_LIMIT 60' "$qz_dir/game.cfg" || qz_fail "$1: no FPS_LIMIT line"
  grep -qx 'SCALE 0' "$qz_dir/game.cfg" || qz_fail "$1: no SCALE line"
  grep -q '^SOUNDFONT /' "$qz_dir/game.cfg" || qz_fail "$1: no SOUNDFONT line"
}

for how in close TERM INT; do
  rm -f "$qz_dir/game.cfg"
  qz_start
  wait_for_menu "$how"
  case $how in
    close) python3 "$here/wm_delete.py" "$qz_window" || qz_fail "the close request could not be sent" ;;
    *) kill "-$how" "$qz_game" ;;
  esac
  qz_wait_exit
  check_clean_end "$how"
done
echo "close and signals: ok (close button, SIGTERM and SIGINT each wrote game.cfg)"
