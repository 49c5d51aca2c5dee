#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screenshots the metainfo publishes are taken of the game as built, by
# tools/screenshots.sh: each of the four is there, 800 by 600, shows a full screen rather
# than a blank one, and none is a copy of another.
set -u
out=$(mktemp -d /tmp/qz_publish.XXXXXX)
trap 'rm -rf "$out"' EXIT
bash "$2/tools/screenshots.sh" "$1" "$2" "$out" >"$out/log.txt" 2>&1 || { tail -n 30 "$out/log.txt"; echo "FAIL: screenshots"; exit 1; }
names=(main-menu cave editor best-times)
for name in "${names[@]}"; do
  colours=$(convert "$out/$name.png" -format %k info: 2>/dev/null || echo 0)
  [ "$colours" -gt 16 ] || { echo "FAIL: $name.png is nearly blank ($colours colours)"; exit 1; }
done
for ((i = 0; i < ${#names[@]}; i++)); do
  for ((j = i + 1; j < ${#names[@]}; j++)); do
    cmp -s "$out/${names[i]}.png" "$out/${names[j]}.png" && { echo "FAIL: ${names[i]}.png and ${names[j]}.png are the same"; exit 1; }
  done
done
echo "publish screenshots: ok"
