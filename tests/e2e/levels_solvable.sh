#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every level of every pack is sound and can be finished: the linter finds nothing in it,
# and its solution from data/solutions/ replays to "solved" with the game's own rules and
# the cell table the game ships, without the game ever telling the player on the way that
# the cave is lost. The backdrop cave is linted too.
set -u
game=$1
source=$2
cd "$game" || { echo "FAIL: no game folder $game"; exit 1; }
failures=0
levels=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

./quarzel-tool lint data/level/main.dat || fail "the backdrop cave has lint findings"

for list in data/levels_easy.txt data/levels_medium.txt data/levels_hard.txt \
            data/levels_pack1.txt data/levels_pack2.txt data/levels_pack3.txt; do
  [ -f "$list" ] || { fail "$list is missing"; continue; }
  grep -qx "END" "$list" || fail "$list has no END line"
  while read -r code level extra; do
    [ "$code" = END ] && break
    levels=$((levels + 1))
    [ "$code" = 0 ] || fail "$list: $level is shipped marked solved"
    ./quarzel-tool lint "$level" || fail "$level has lint findings"
    name=$(basename "$level" .dat)
    solution=$source/data/solutions/$name.txt
    [ -f "$solution" ] || { fail "$level has no solution $solution"; continue; }
    result=$(./quarzel-tool replay "$level" "$solution")
    case $result in
      *lost-at*) fail "$level: the game calls it lost on the way to winning: $result" ;;
      solved\ *) echo "$list $level: $result" ;;
      *) fail "$level: $result with $solution" ;;
    esac
  done < "$list"
done

[ "$levels" -gt 0 ] || fail "no level listed in any pack"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "levels: all $levels levels lint clean and replay solved"
