#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How hard each listed level is to solve, and whether each pack's list rises with it. Usage:
#   tools/level_difficulty.sh GAME_DIR SOURCE_DIR [BUDGET [WALKS [JOBS [PACK...]]]]
# Effort is the caves `quarzel-tool solve` expands, blind, before it finds a route within an
# expansion budget (not a time limit, so the figure is the same on any machine); a level it
# does not solve within the budget counts at the budget. Deaths are the seeded random walks
# of `quarzel-tool walks` that kill the miner. The score is log10(effort) plus one for every
# 50 of 200 walks that die. "Untouched earth" is the share of the 18 by 13 interior that
# is earth at the start and still earth when the shipped solution ends. Per pack: a Markdown
# table in list order, the median score, and Spearman's rank correlation of list position
# with the score (1 when the list rises throughout; tied scores share their mean rank).
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
game=$1 source=$2 budget=${3:-200000} walks=${4:-200} jobs=${5:-3}
shift $(( $# < 5 ? $# : 5 ))
packs=("$@")
[ ${#packs[@]} -gt 0 ] || packs=(easy medium hard pack1 pack2 pack3)
cd "$game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

untouched_earth() {  # LEVEL SOLUTION SAVED: percent of the interior never dug
  ./quarzel-tool replay "$1" "$2" --save "$3" >/dev/null || true
  # Line 1 is the title, lines 2-16 the grid; the interior is lines 3-15, columns 2-19.
  LC_ALL=C awk 'FNR == 1 || FNR < 3 || FNR > 15 { next }
                NR == FNR { start[FNR] = $0; next }
                { for (c = 2; c <= 19; c++)
                    if (substr(start[FNR], c, 1) == "-" && substr($0, c, 1) == "-") u++ }
                END { printf "%d%%", 100 * u / (18 * 13) }' "$1" "$3"
}

one_level() {  # LEVEL: writes WORK/NAME.row as "effort solved deaths earth"
  local level=$1 name solution found effort solved deaths
  name=$(basename "$level" .dat)
  solution=$source/data/solutions/$name.txt
  found=$(./quarzel-tool solve "$level" --budget "$budget" --seconds 100000 || true)
  set -- $found
  if [ "${1:-}" = solved ]; then effort=$4 solved=yes; else effort=$budget solved=no; fi
  deaths=$(./quarzel-tool walks --count "$walks" "$level" | awk '{for (i = 1; i < NF; i++) if ($i == "dead") print $(i + 1)}')
  echo "$effort $solved $deaths $(untouched_earth "$level" "$solution" "$work/$name.end")" > "$work/$name.row"
}
export -f one_level untouched_earth
export work budget walks source

# Every level of the packs asked for, measured JOBS at a time.
for pack in "${packs[@]}"; do awk '$1 == "END" { exit } { print $2 }' "data/levels_$pack.txt"; done |
  xargs -P "$jobs" -I{} bash -c 'one_level "$@"' _ {}

echo "Search budget ${budget} expansions; ${walks} random walks per level."
echo
for pack in "${packs[@]}"; do
  echo "### $pack"
  echo
  echo "| # | level | title | effort (expansions) | solved | random-walk deaths | untouched earth | score |"
  echo "|---|---|---|---|---|---|---|---|"
  scores=()
  n=0
  while read -r code level rest; do
    [ "$code" = END ] && break
    n=$((n + 1))
    name=$(basename "$level" .dat)
    read -r effort solved deaths earth < "$work/$name.row"
    score=$(awk -v e="$effort" -v d="$deaths" -v w="$walks" 'BEGIN { printf "%.2f", log(e) / log(10) + 4 * d / w }')
    echo "| $n | $name | $(head -1 "$level") | $effort | $solved | $deaths/$walks | $earth | $score |"
    scores+=("$score")
  done < "data/levels_$pack.txt"
  echo
  median=$(printf '%s\n' "${scores[@]}" | sort -n | awk '{a[NR] = $1} END {
    printf "%.2f", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }')
  echo "median score $median; rank correlation of position and score $(printf '%s\n' "${scores[@]}" | awk -f "$tools/rank_correlation.awk")"
  echo
done
