#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# command_line.sh GAME_DIR VERSION: the programs' command lines, with no display at all.
# quarzel --help and --version answer and exit 0 without opening a window, and print the
# project's version; anything the game does not understand is usage on standard error and
# exit status 2. quarzel-tool answers --help, --version and COMMAND --help for every
# command, and a replay started from an unrelated folder finds the game's data.
set -u
game=$(cd "$1" && pwd)
version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
out=$(mktemp) err=$(mktemp) elsewhere=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$elsewhere"' EXIT
# No display and no SDL driver: a program that tried to open a window would fail or hang.
bare() { (cd "$elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$@") >"$out" 2>"$err"; }

bare "$game/quarzel" --version; status=$?
[ "$status" -eq 0 ] || fail "quarzel --version: exit $status"
[ "$(cat "$out")" = "quarzel $version" ] || fail "quarzel --version printed '$(cat "$out")', not 'quarzel $version'"
for args in --help -h "--verbose --help"; do
  bare "$game/quarzel" $args; status=$?
  [ "$status" -eq 0 ] || fail "quarzel $args: exit $status"
  grep -q '^usage: quarzel' "$out" || fail "quarzel $args printed no usage"
  [ -s "$err" ] && fail "quarzel $args wrote to standard error: $(head -n 1 "$err")"
done
for args in --bogus "level.dat" "a.qzcave b.qzcave" "--version --what"; do
  bare "$game/quarzel" $args; status=$?
  [ "$status" -eq 2 ] || fail "quarzel $args: exit $status, not 2"
  grep -q '^usage: quarzel' "$err" || fail "quarzel $args: no usage on standard error"
  [ -s "$out" ] && fail "quarzel $args wrote to standard output"
done

bare "$game/quarzel-tool" --version; status=$?
[ "$status" -eq 0 ] && [ "$(cat "$out")" = "quarzel-tool $version" ] || fail "quarzel-tool --version: exit $status, '$(cat "$out")'"
bare "$game/quarzel-tool" --help; status=$?
[ "$status" -eq 0 ] || fail "quarzel-tool --help: exit $status"
commands=$(sed -n 's/^  \([a-z-]*\) .*/\1/p' "$out")
[ "$(echo "$commands" | wc -w)" -ge 9 ] || fail "quarzel-tool --help lists only: $commands"
for c in $commands; do
  bare "$game/quarzel-tool" "$c" --help; status=$?
  [ "$status" -eq 0 ] || fail "quarzel-tool $c --help: exit $status"
  grep -q "^usage: quarzel-tool $c" "$out" || fail "quarzel-tool $c --help printed no usage: $(head -n 1 "$out")"
done
bare "$game/quarzel-tool" no-such-command; status=$?
[ "$status" -eq 2 ] || fail "quarzel-tool no-such-command: exit $status, not 2"

# From an unrelated folder: the level from the game's data, the solution and the saved
# cave in the starting folder.
printf '1 -\n' >"$elsewhere/one.txt"
bare "$game/quarzel-tool" replay data/level/main.dat one.txt --save saved.dat; status=$?
[ "$(cat "$out")" = "unsolved 1" ] || fail "replay from another folder: exit $status, '$(cat "$out")'"
[ -s "$elsewhere/saved.dat" ] || fail "replay --save from another folder wrote no $elsewhere/saved.dat"

[ "$failures" -eq 0 ] || exit 1
echo "command line: ok"
