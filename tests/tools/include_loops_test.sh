#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# include_loops_test.sh SOURCE_DIR: the include check catches what it is there to catch. In a
# small tree of its own a loop between two folders named to --forbid, and a core folder
# including play/game_state.h, each fail it; once mended the tree passes; an unnamed loop
# is counted but does not fail. Then the folder pairs taken apart in the game's own tree
# stay apart.
set -u
src=$(cd "$1" && pwd)
check="$src/tools/include_loops.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/level" "$tree/sim" "$tree/gfx" "$tree/app" "$tree/menu" "$tree/record"
printf '#include "sim/rule.h"\n' >"$tree/level/grid.h"
printf '#include "level/grid.h"\n' >"$tree/sim/rule.h"
printf '#include "play/game_state.h"\n#include "level/grid.h"\n' >"$tree/gfx/draw.cpp"
printf '#include "record/run.h"\n' >"$tree/menu/item.cpp"
printf '#include "menu/item.h"\n' >"$tree/record/run.h"

out=$(bash "$check" --root "$tree" --forbid level:sim); status=$?
[ "$status" -eq 1 ] || fail "a loop level <-> sim passed (exit $status)"
grep -q "FAIL: level and sim include each other again" <<<"$out" || fail "the loop is not named: $out"
grep -q "level/grid.h -> sim/rule.h" <<<"$out" || fail "the loop's include lines are not named"
grep -q "FAIL: gfx/draw.cpp includes play/game_state.h" <<<"$out" || fail "gfx including game_state.h is not named"
grep -q "menu <-> record: 1 / 1" <<<"$out" || fail "the unnamed loop menu <-> record is not counted"
grep -q "FAIL: menu and record" <<<"$out" && fail "a loop not named to --forbid failed the check"

printf '\n' >"$tree/level/grid.h"
printf '#include "level/grid.h"\n' >"$tree/gfx/draw.cpp"
out=$(bash "$check" --root "$tree" --forbid level:sim); status=$?
[ "$status" -eq 0 ] || fail "the mended tree failed (exit $status): $out"
grep -q "sim -> level: 1" <<<"$out" || fail "the one-way include is not counted: $out"

# The game's own tree: the loops taken apart stay apart.
out=$(bash "$check" --root "$src" --forbid level:sim,menu:record,gfx:sim,gfx:app,app:menu,app:record,app:editor,app:solve,play:app,play:menu,play:record,play:editor,play:solve,gfx:play) ||
  { sed -n "/^FAIL/,\$p" <<<"$out"; fail "the game's tree has one of those loops again"; }
[ "$failures" -eq 0 ] && echo "include_loops_test: passed"
[ "$failures" -eq 0 ]
