#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package_checks.sh BUILD_DIR SOURCE_DIR: the Debian package as a distribution checks it,
# without a display. Two packages built one after the other are the same bytes; lintian,
# pedantic and with its informational tags (hardening among them), finds nothing;
# desktop-file-validate and appstreamcli (pedantic) pass; the menu entry names the program
# by its full path; every icon size is there; and the installed quarzel-tool, run from an
# unrelated folder, finds the game's data (a replay solves a level, shot draws one) and the
# player's records where the installed game keeps them.
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/qz_package_checks.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

first=$(bash "$source/tools/package.sh" "$build" "$work/first") || { echo "FAIL: no package"; exit 1; }
second=$(bash "$source/tools/package.sh" "$build" "$work/second") || { echo "FAIL: no second package"; exit 1; }
cmp -s "$first" "$second" || fail "two package builds differ: $(cmp "$first" "$second")"

lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$first" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -v '^running with root' "$work/lintian.txt")"

root=$work/root
dpkg -x "$first" "$root"
desktop=$root/usr/share/applications/quarzel.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
exec_line=$(grep '^Exec=' "$desktop")
[ "$exec_line" = "Exec=/usr/games/quarzel" ] || fail "the menu entry starts '$exec_line', not the program's full path"
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.txt" 2>&1 || fail "appstreamcli: $(cat "$work/appstream.txt")"
  grep -q '^[EWIP]:' "$work/appstream.txt" && fail "appstreamcli remarks: $(grep '^[EWIP]:' "$work/appstream.txt")"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x$size/apps/quarzel.png" ] || fail "no ${size}x$size icon"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/quarzel.svg" 2>/dev/null || fail "no scalable icon"

mkdir -p "$work/elsewhere"
cp "$source/data/solutions/easy01.txt" "$work/elsewhere/solution.txt"
result=$(cd "$work/elsewhere" && HOME=$work/home "$root/usr/games/quarzel-tool" replay data/level/easy01.dat solution.txt)
case $result in
  solved\ *) ;;
  *) fail "the installed tool, run from another folder, replays easy01 as '$result'" ;;
esac
# The player's own best run, kept in the player's folder as the installed game keeps it.
records=$work/home/.local/share/quarzel/data/records/easy
mkdir -p "$records"
python3 "$source/tools/make_record.py" "$source/data/level/easy01.dat" data/level/easy01.dat "${result#solved }" \
  "$source/data/solutions/easy01.txt" >"$records/easy01.txt"
result=$(cd "$work/elsewhere" && HOME=$work/home "$root/usr/games/quarzel-tool" verify-records data/records)
case $result in
  *easy01.txt:\ solved\ *) ;;
  *) fail "the installed tool does not verify the player's records from another folder: '$result'" ;;
esac
result=$(cd "$work/elsewhere" && HOME=$work/home "$root/usr/games/quarzel-tool" shot data/level/easy01.dat shot.bmp)
[ -s "$work/elsewhere/shot.bmp" ] || fail "the installed tool drew no shot from another folder: $result"

[ "$failures" -eq 0 ] || exit 1
echo "package checks: ok ($(basename "$first"))"
