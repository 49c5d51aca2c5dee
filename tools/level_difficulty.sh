#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures every level of the six packs with `quarzel-tool measure` and prints, per pack, a
# Markdown table in list order with a difficulty score, the pack's solution steps (median,
# min, max), and the order the scores ask for. Usage: tools/level_difficulty.sh GAME_DIR
# SOURCE_DIR [WALKS]. The score weighs a second of perfect play as 1, each reaction the
# solution sets off as 4 and each tenth of the random walks that die as 2. "Untouched earth"
# is the share of the 18 by 13 interior that is earth at the start and still earth when the
# solution ends: a cave that leaves most of it alone uses only part of its room. Each pack
# ends with the rank correlation of list position and score (1 when the list rises throughout).
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
game=$1
source=$2
walks=${3:-200}
cd "$game"
saved=$(mktemp)
trap 'rm -f "$saved"' EXIT

untouched_earth() {  # LEVEL SOLUTION: percent of the interior never dug
  ./quarzel-tool replay "$1" "$2" --save "$saved" >/dev/null || true
  # Line 1 is the title, lines 2-16 the grid; the interior is lines 3-15, columns 2-19.
  LC_ALL=C awk 'FNR == 1 || FNR < 3 || FNR > 15 { next }
                NR == FNR { start[FNR] = $0; next }
                { for (c = 2; c <= 19; c++)
                    if (substr(start[FNR], c, 1) == "-" && substr($0, c, 1) == "-") u++ }
                END { printf "%d%%", 100 * u / (18 * 13) }' "$1" "$saved"
}

for pack in easy medium hard pack1 pack2 pack3; do
  echo "### $pack"
  echo
  echo "| # | level | title | steps | reactions | random-walk deaths | untouched earth | score |"
  echo "|---|---|---|---|---|---|---|---|"
  rows=()
  n=0
  while read -r code level rest; do
    [ "$code" = END ] && break
    n=$((n + 1))
    name=$(basename "$level" .dat)
    read -r _ steps _ reactions _ deaths _ _ < <(./quarzel-tool measure "$level" "$source/data/solutions/$name.txt" "$walks")
    score=$(( steps / 50 + 4 * reactions + 20 * deaths / walks ))
    title=$(head -1 "$level")
    earth=$(untouched_earth "$level" "$source/data/solutions/$name.txt")
    echo "| $n | $name | $title | $steps | $reactions | $deaths/$walks | $earth | $score |"
    rows+=("$score $steps $name")
  done < "data/levels_$pack.txt"
  echo
  printf '%s\n' "${rows[@]}" | awk '{print $2}' | sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "steps: median %s, min %s, max %s\n\n", m, a[1], a[NR]}'
  echo "by score: $(printf '%s\n' "${rows[@]}" | sort -n -k1,1 -k2,2 | awk '{sep = (NR > 1) ? " < " : ""; printf "%s%s (%s)", sep, $3, $1}')"
  echo "rank correlation of position and score: $(printf '%s\n' "${rows[@]}" | awk -f "$tools/rank_correlation.awk")"
  echo
done
