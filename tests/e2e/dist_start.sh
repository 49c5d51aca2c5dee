#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped game folder: game.dat beside the executable, on the disk only the level
# lists and the music. The game starts from it, keeps game.dat open, draws and quits
# with every data file found; then a patch.dat beside it replaces the cell table and
# adds a picture, and the game takes both from there.
set -u
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "$1/.." && pwd)/dist
# The cell table's lines, read below, are diagnostics.
export QUARZEL_VERBOSE=1

[ -f "$dist/game.dat" ] || { echo "FAIL: no $dist/game.dat"; exit 1; }
loose=$(cd "$dist" && find . -path ./doc -prune -o -type f ! -name quarzel ! -name quarzel-tool ! -name quarzel-tool-draw ! -name game.dat ! -name COPYING \
  ! -name qz_icon.bmp ! -path './data/levels_*.txt' ! -path ./data/save.dat ! -iname '*.mid' ! -name game.cfg -print)
[ -z "$loose" ] || { echo "FAIL: loose files in the shipped folder:"; echo "$loose"; exit 1; }
members=$("$dist/quarzel-tool" list "$dist/game.dat" | wc -l)
[ "$members" -gt 0 ] || { echo "FAIL: game.dat holds no members"; exit 1; }

source "$here/xvfb_session.bash" "$dist"
qz_start_at_main_menu
qz_shot dist_started
ls -l "/proc/$qz_game/fd" 2>/dev/null | grep -q '/game\.dat$' || qz_fail "the game does not hold game.dat open"
colours=$(convert "$qz_shots/dist_started.png" -format %k info:)
qz_key F10
qz_wait_exit

[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
qz_reported_missing_file && qz_fail "a data file was missing"
[ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "Quiting.... is not the last line"
[ "$colours" -gt 1 ] || qz_fail "the window shows a single colour"
# A modder's patch: the cell table names a picture that only patch.dat holds.
patch_src=$qz_tmp/patch
mkdir -p "$patch_src/data/gfx"
"$qz_dir/quarzel-tool" cat "$qz_dir/game.dat" data/cells.txt | sed 's| data/gfx/rock\.bmp | data/gfx/patched_rock.bmp |' > "$patch_src/data/cells.txt"
"$qz_dir/quarzel-tool" cat "$qz_dir/game.dat" data/gfx/rock.bmp > "$patch_src/data/gfx/patched_rock.bmp"
grep -q patched_rock "$patch_src/data/cells.txt" || qz_fail "the cell table names no data/gfx/rock.bmp to patch"
(cd "$patch_src" && "$qz_dir/quarzel-tool" pack "$qz_dir/patch.dat" data) || qz_fail "cannot pack patch.dat"
qz_start_at_main_menu
qz_shot dist_patched
qz_key F10
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status with patch.dat"
grep -qF "( data/gfx/patched_rock.bmp )" "$qz_log" || qz_fail "the cell table was not read from patch.dat"
qz_reported_missing_file && qz_fail "a file was missing with patch.dat"
echo "shipped folder: ok ($members members in game.dat, $colours colours on screen)"
