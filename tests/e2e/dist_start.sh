#!/usr/bin/env bash
# The shipped game folder: game.dat beside the executable, on the disk only the level
# lists and the music. The game starts from it, keeps game.dat open, draws and quits
# with every data file found.
set -u
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "$1/.." && pwd)/dist

[ -f "$dist/game.dat" ] || { echo "FAIL: no $dist/game.dat"; exit 1; }
loose=$(cd "$dist" && find . -path ./doc -prune -o -type f ! -name quarzel ! -name quarzel-tool ! -name game.dat \
  ! -name qz_icon.bmp ! -path './data/levels_*.txt' ! -path ./data/save.dat ! -iname '*.mid' ! -name game.cfg -print)
[ -z "$loose" ] || { echo "FAIL: loose files in the shipped folder:"; echo "$loose"; exit 1; }
members=$("$dist/quarzel-tool" list "$dist/game.dat" | wc -l)
[ "$members" -gt 0 ] || { echo "FAIL: game.dat holds no members"; exit 1; }

source "$here/xvfb_session.bash" "$dist"
qz_start
qz_shot dist_started
ls -l "/proc/$qz_game/fd" 2>/dev/null | grep -q '/game\.dat$' || qz_fail "the game does not hold game.dat open"
colours=$(convert "$qz_shots/dist_started.png" -format %k info:)
qz_key F10
qz_wait_exit

[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
grep -qi 'error\|no such file\|cannot\|could not' "$qz_log" "$qz_err" && qz_fail "a data file was missing"
[ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "Quiting.... is not the last line"
[ "$colours" -gt 1 ] || qz_fail "the window shows a single colour"
echo "shipped folder: ok ($members members in game.dat, $colours colours on screen)"
