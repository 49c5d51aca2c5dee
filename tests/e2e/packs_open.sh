#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each of the six packs opened through the menus in the real window: main menu, the
# scenario, the level selection, and its first level started (through its help screen
# when it has one). Screenshots of each step land in QZ_SHOTS when that is set.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

qz_colours() { convert "$qz_shots/$1.png" -format %k info:; }
qz_diff() { compare -metric AE "$qz_shots/$1.png" "$qz_shots/$2.png" null: 2>&1 | cut -d' ' -f1; }

# A screenshot that shows something and differs clearly from the one before it.
shot_changed() {
  qz_shot "$2"
  [ "$(qz_colours "$2")" -gt 8 ] || qz_fail "$2: the screen is nearly blank"
  local d
  d=$(qz_diff "$1" "$2")
  [ "${d%.*}" -gt 2000 ] 2>/dev/null || qz_fail "$2: hardly differs from $1 ($d pixels)"
}

lists=(easy medium hard pack1 pack2 pack3)
for i in "${!lists[@]}"; do
  pack=${lists[$i]}
  list=$qz_dir/data/levels_$pack.txt
  count=$(grep -c -v '^END' "$list")
  first=$(head -n 1 "$list" | cut -d' ' -f2)
  [ -n "$first" ] || qz_fail "$pack: the list names no level"

  qz_start_at_main_menu
  xdotool mousemove --window "$qz_window" 400 252   # rests on PLAY, as a player's pointer would
  qz_drawn
  qz_shot "${pack}_main"
  qz_key Return; qz_await 'menu 5'; qz_drawn; shot_changed "${pack}_main" "${pack}_scenario"
  for _ in $(seq "$i"); do qz_key Down; done
  qz_key Return
  qz_await 'choose 5 [0-9]+'
  [ "$qz_event" = "choose 5 $((i + 1))" ] || qz_fail "$pack: chose the wrong pack ($qz_event)"
  qz_await 'menu 15'; qz_drawn; shot_changed "${pack}_scenario" "${pack}_levels"
  qz_key Return
  qz_await "level $first [0-9-]+"
  if grep -q '^HELP' "$qz_dir/$first"; then
    qz_await 'menu 18'; qz_drawn
    shot_changed "${pack}_levels" "${pack}_help"
    qz_key Return
    qz_await 'choose 18 [0-9]+'; qz_drawn
    shot_changed "${pack}_help" "${pack}_playing"
  else
    qz_drawn
    shot_changed "${pack}_levels" "${pack}_playing"
  fi
  kill -0 "$qz_game" 2>/dev/null || qz_fail "$pack: the game ended while starting $first"
  qz_key F10
  qz_wait_exit
  [ "$qz_status" -eq 0 ] || qz_fail "$pack: exit status $qz_status"
  # The game's own report, written out by the time it has ended.
  grep -qxF "Loaded $count levels" "$qz_log" || qz_fail "$pack: the list of $count levels was not loaded"
  echo "$pack: $count levels, $first started"
done
echo "packs open: ok"
