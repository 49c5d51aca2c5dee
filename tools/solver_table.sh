#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs `quarzel-tool solve` blind on every listed level and `quarzel-tool needs` on its
# shipped solution, and prints a Markdown table: solved or not, the route's steps against the
# shipped solution's, expansions, seconds, and what the shipped solution needs.
# Usage: tools/solver_table.sh GAME_DIR SOURCE_DIR [SECONDS [NEEDS_SECONDS [JOBS]]]
# Each level runs on one core; JOBS levels at a time.
set -euo pipefail
game=$1
source=$2
seconds=${3:-60}
needs_seconds=${4:-10}
jobs=${5:-2}
cd "$game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one_level() {  # LEVEL: writes WORK/NAME.row
  local level=$1 name shipped solved rest needs
  name=$(basename "$level" .dat)
  shipped=$(./quarzel-tool replay "$level" "$source/data/solutions/$name.txt" | awk '{print $2}')
  solved=$(./quarzel-tool solve "$level" --seconds "$seconds" --out "$work/$name.route" || true)
  needs=$(./quarzel-tool needs "$level" "$source/data/solutions/$name.txt" --seconds "$needs_seconds" \
            --routes "$work" | sed -e 's/ not needed: route written to .*/ bypassed/' | paste -sd ';' - | sed 's/;/, /g')
  set -- $solved
  if [ "${1:-}" = solved ]; then
    printf '| %s | yes | %s | %s | %s | %s | %s |\n' "$name" "$2" "$shipped" "$4" "$6" "$needs"
  else
    printf '| %s | no (best %s of %s) | | %s | %s | >%s | %s |\n' "$name" "$3" "$5" "$shipped" "$7" "$seconds" "$needs"
  fi > "$work/$name.row"
}
export -f one_level
export work seconds needs_seconds source

levels=()
for pack in easy medium hard pack1 pack2 pack3; do
  while read -r code level rest; do
    [ "$code" = END ] && break
    levels+=("$level")
  done < "data/levels_$pack.txt"
done
printf '%s\n' "${levels[@]}" | xargs -P "$jobs" -I{} bash -c 'one_level "$@"' _ {}

solved=0
for level in "${levels[@]}"; do grep -q '| yes |' "$work/$(basename "$level" .dat).row" && solved=$((solved + 1)); done
echo "Blind search, ${seconds} s per level on one core; needs: ${needs_seconds} s per mechanism."
echo "Solved ${solved} of ${#levels[@]}."
echo
echo "| level | solved | steps | shipped steps | expansions | seconds | the shipped solution's mechanisms |"
echo "|---|---|---|---|---|---|---|"
for level in "${levels[@]}"; do cat "$work/$(basename "$level" .dat).row"; done
