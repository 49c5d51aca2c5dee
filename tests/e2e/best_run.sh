#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Best runs in the real game: easy level 1 finished with the keys of its solution leaves
# its record, which the tool replays; the level selection watches it (the cave moves by
# itself, and any key ends it); and Backspace held during a play takes the cave back to
# its start.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"
src=$2

level=data/level/easy01.dat
record=$qz_dir/data/records/easy/data/level/easy01.txt
# Differing pixels of the cave below the status line (the window is 800 by 600).
cave_diff() {
  convert "$qz_shots/$1.png" -crop 800x560+0+40 +repage "$qz_tmp/$1_cave.png"
  convert "$qz_shots/$2.png" -crop 800x560+0+40 +repage "$qz_tmp/$2_cave.png"
  local d
  d=$(compare -metric AE "$qz_tmp/$1_cave.png" "$qz_tmp/$2_cave.png" null: 2>&1 | cut -d' ' -f1)
  echo "${d%.*}"
}
key_name() { case $1 in U) echo Up ;; D) echo Down ;; L) echo Left ;; R) echo Right ;; esac; }

# The solution's runs of one key, merged, played by one xdotool chain (its own sleeps keep
# the pace better than one process per key) that begins with the Return press closing the
# level's help. A move, once begun, goes on to the next cell, so each key change comes half
# a cell (10 steps) before its run begins: a change may come up to 200 ms early or late.
# The cave starts once the help screen's 160 ms wait is over; xdotool waits 12 ms after
# each key unless told not to.
play_solution() {
  local count keys prev="" prev_count=0 held="" start=0 at=50 due
  local -a runs=() chain=(keydown --delay 0 Return sleep 0.05 keyup --delay 0 Return)
  while read -r count keys; do
    case $count in ''|'#'*) continue ;; esac
    if [ "$keys" = "$prev" ]; then prev_count=$((prev_count + count)); continue; fi
    [ -n "$prev" ] && runs+=("$prev_count $prev")
    prev=$keys; prev_count=$count
  done < "$src/data/solutions/easy01.txt"
  runs+=("$prev_count $prev")
  for run in "${runs[@]}"; do
    read -r count keys <<<"$run"
    due=$((160 + (start - 10) * 20))   # ms after the Return press
    if [ "$due" -gt "$at" ]; then chain+=(sleep "$(awk "BEGIN{print ($due - $at) / 1000}")"); at=$due; fi
    [ -n "$held" ] && chain+=(keyup --delay 0 "$held")
    held=$(key_name "$keys")
    chain+=(keydown --delay 0 "$held")
    start=$((start + count))
  done
  due=$((160 + (start - 10) * 20))
  chain+=(sleep "$(awk "BEGIN{print ($due - $at) / 1000}")" keyup --delay 0 "$held")
  qz_focus
  xdotool "${chain[@]}"
}

# From the main menu to easy level 1 (PLAY, EASY, then KEY: Return plays the level under
# the cursor, its help screen first; v watches its best run, which starts at once).
to_level() {
  qz_key Return; qz_await 'menu 5'
  qz_key Return; qz_await 'menu 15'
  qz_key "$1"; qz_await "level $level [0-9-]+"
}

rm -rf "$qz_dir/data/records" "$qz_dir/data/save.dat"
qz_start_at_main_menu
xdotool mousemove --window "$qz_window" 400 252   # rests on PLAY
qz_drawn
to_level Return
qz_await 'menu 18'
play_solution
qz_await "record data/records/easy/data/level/easy01.txt [0-9]+"
steps=${qz_event##* }
[ "$(sed -n 's/^# steps //p' "$record")" = "$steps" ] || qz_fail "the record does not say its $steps steps"
replayed=$(cd "$qz_dir" && ./quarzel-tool replay "$level" "$record")
[ "$replayed" = "solved $steps" ] || qz_fail "the record replays as '$replayed', the play took $steps steps"
qz_await 'menu 8'

# A new session: level 1 was marked solved when it was completed, so the level selection
# starts on level 2; Down is level 1 again.
kill -9 "$qz_game" 2>/dev/null; wait "$qz_game" 2>/dev/null; qz_game=
qz_start_at_main_menu
xdotool mousemove --window "$qz_window" 400 252
qz_drawn
kept=$(cat "$record")
qz_key Return; qz_await 'menu 5'
qz_key Return; qz_await 'menu 15'
qz_key Down v; qz_await "level $level [0-9-]+"
qz_await 'watch 0'
# Shots of the cave until one differs from the shot before by more than PIXELS; prints the difference.
shot_moved_from() {  # BEFORE NAME PIXELS
  local d=0
  for _ in $(seq 100); do
    qz_drawn; qz_shot "$2"
    d=$(cave_diff "$1" "$2")
    [ "${d:-0}" -gt "$3" ] && break
  done
  echo "${d:-0}"
}
qz_drawn; qz_shot watch_1
d12=$(shot_moved_from watch_1 watch_2 2000)
d23=$(shot_moved_from watch_2 watch_3 2000)
[ "$d12" -gt 2000 ] && [ "$d23" -gt 2000 ] || qz_fail "the watched run does not move ($d12, $d23 pixels)"
qz_key space; qz_await 'watched 0'; qz_await 'menu 15'   # any key ends it
[ "$(cat "$record")" = "$kept" ] || qz_fail "watching changed the record"

# Rewind: a short walk, then Backspace held takes the cave back to how it started.
qz_key Return; qz_await "level $level [0-9-]+"
qz_await 'menu 18'
qz_key Return; qz_await 'choose 18 [0-9]+'
qz_drawn; qz_shot start
qz_focus
xdotool keydown Right
walked=$(shot_moved_from start walking 3000)   # held until the miner has gone a few cells
xdotool keyup Right
qz_drawn; qz_shot walked
qz_focus
xdotool keydown BackSpace
qz_await 'rewind 0' 10                  # held: back to the start at most
xdotool keyup BackSpace
qz_drawn; qz_shot rewound
walked=$(cave_diff start walked)
rewound=$(cave_diff start rewound)
[ "$walked" -gt 3000 ] || qz_fail "the player did not walk ($walked pixels)"
[ "$rewound" -lt $((walked / 4)) ] || qz_fail "Backspace did not take the cave back ($rewound of $walked pixels)"
echo "best run: ok (record solved $steps; watched: $d12, $d23 pixels changed; rewind: $rewound of $walked)"
