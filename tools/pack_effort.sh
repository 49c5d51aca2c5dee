#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How hard the levels of packs are to solve: the blind route search's effort (caves expanded
# until it finds a route, the budget itself when it finds none within it) and the deaths of
# random walks. Prints, per pack, a Markdown table in list order, the order the score asks
# for, and the rank correlation of list position with the score (1 when the list rises
# throughout). The score is log10 of the effort plus one for every 50 of the 200 walks
# that die: a cave that kills a quarter of blind walks counts as ten times the search.
# Usage: tools/pack_effort.sh GAME_DIR BUDGET JOBS PACK...  (PACK as in data/levels_PACK.txt)
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
game=$1
budget=$2
jobs=$3
shift 3
cd "$game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # LEVEL: "EFFORT DEATHS" into $work/NAME
  local level=$1 name result effort deaths
  name=$(basename "$level" .dat)
  result=$(./quarzel-tool solve "$level" --budget "$budget" --seconds 100000 || true)
  effort=$(awk -v b="$budget" '{for (i = 1; i < NF; i++) if ($i == "expansions") e = $(i + 1)}
                               END {if ($1 != "solved" || e == "") e = b; print e}' <<<"$result")
  deaths=$(./quarzel-tool walks "$level" | awk '{for (i = 1; i < NF; i++) if ($i == "dead") print $(i + 1)}')
  echo "$effort ${deaths:-0} $(awk '{print $1}' <<<"$result")" >"$work/$name"
}

for pack in "$@"; do
  running=0
  while read -r code level rest; do
    [ "$code" = END ] && break
    measure "$level" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
  done <"data/levels_$pack.txt"
  wait
  echo "### $pack (budget $budget)"
  echo
  echo "| # | level | title | solved | effort | random-walk deaths | score |"
  echo "|---|---|---|---|---|---|---|"
  rows=()
  n=0
  while read -r code level rest; do
    [ "$code" = END ] && break
    n=$((n + 1))
    name=$(basename "$level" .dat)
    read -r effort deaths solved <"$work/$name"
    score=$(awk -v e="$effort" -v d="$deaths" 'BEGIN {printf "%.2f", log(e) / log(10) + d / 50}')
    echo "| $n | $name | $(head -1 "$level") | $solved | $effort | $deaths/200 | $score |"
    rows+=("$score $name")
  done <"data/levels_$pack.txt"
  echo
  echo "by score: $(printf '%s\n' "${rows[@]}" | sort -g -k1,1 | awk '{sep = (NR > 1) ? " < " : ""; printf "%s%s (%s)", sep, $2, $1}')"
  echo "rank correlation of position and score: $(printf '%s\n' "${rows[@]}" | awk -f "$tools/rank_correlation.awk")"
  echo
done
