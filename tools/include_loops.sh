#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# include_loops.sh [--root DIR] [--forbid A:B,...] [--files]: the include lines between the
# code's folders, counted per pair (who includes whom, how often), the folder pairs that
# include each other, and who outside play/ still includes play/game_state.h. --files names
# the include lines of each loop.
# With --forbid the exit status is 1 when a named pair includes each other again (a loop
# taken apart stays apart) or when a folder of the core includes play/game_state.h.
set -u
root=$(dirname "$0")/..
forbid=
files=0
while [ $# -gt 0 ]; do
  case $1 in
    --root) root=$2; shift 2 ;;
    --forbid) forbid=$2; shift 2 ;;
    --files) files=1; shift ;;
    *) echo "usage: $0 [--root DIR] [--forbid A:B,...] [--files]" >&2; exit 2 ;;
  esac
done
cd "$root" || exit 2
folders="app play archive gfx level sim menu sound music editor record solve web"
core="archive gfx level sim sound music"

# One line per quoted include of a folder's sources: FROM_FOLDER TO_FOLDER FILE HEADER.
edges=$(
  for f in $folders; do
    [ -d "$f" ] || continue
    find "$f" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.h.in' \) -print | sort
  done | while IFS= read -r file; do
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while IFS= read -r header; do
      echo "${file%%/*} ${header%%/*} $file $header"
    done
  done
)
between=$(awk -v list="$folders" 'BEGIN { n = split(list, f, " "); for (i = 1; i <= n; ++i) known[f[i]] = 1 }
  known[$1] && known[$2] && $1 != $2' <<<"$edges")
counts=$(awk '{ print $1, $2 }' <<<"$between" | sort | uniq -c | awk '{ print $2, $3, $1 }')
count_of() { awk -v a="$1" -v b="$2" '$1 == a && $2 == b { print $3 }' <<<"$counts"; }
loops=$(awk '{ seen[$1 " " $2] = 1 } END { for (p in seen) { split(p, x, " "); if (x[1] < x[2] && seen[x[2] " " x[1]]) print x[1], x[2] } }' <<<"$counts" | sort)

echo "include lines between folders (from -> to: count)"
awk '{ printf "  %s -> %s: %s\n", $1, $2, $3 }' <<<"$counts"
echo "loops ($(grep -c . <<<"$loops")):"
while read -r a b; do
  [ -n "$a" ] || continue
  echo "  $a <-> $b: $(count_of "$a" "$b") / $(count_of "$b" "$a")"
  [ "$files" = 1 ] && awk -v a="$a" -v b="$b" '($1 == a && $2 == b) || ($1 == b && $2 == a) { print "      " $3 " -> " $4 }' <<<"$between"
done <<<"$loops"
game_state=$(awk '$4 == "play/game_state.h" && $1 != "play"' <<<"$edges")
echo "play/game_state.h included from outside play/:"
awk '{ print $1 }' <<<"$game_state" | grep . | sort | uniq -c | awk '{ printf "  %s: %s\n", $2, $1 }'

[ -n "$forbid" ] || exit 0
failed=0
for pair in ${forbid//,/ }; do
  a=${pair%%:*} b=${pair##*:}
  if grep -qx "$a $b\|$b $a" <<<"$loops"; then
    echo "FAIL: $a and $b include each other again:"
    awk -v a="$a" -v b="$b" '($1 == a && $2 == b) || ($1 == b && $2 == a) { print "    " $3 " -> " $4 }' <<<"$between"
    failed=1
  fi
done
for folder in $core; do
  awk -v f="$folder" '$1 == f { print "FAIL: " $3 " includes play/game_state.h" }' <<<"$game_state" | grep . && failed=1
done
[ "$failed" = 0 ] && echo "include_loops: none of the pairs $forbid includes each other"
exit "$failed"
