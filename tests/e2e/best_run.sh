#!/usr/bin/env bash
# Best runs in the real game: easy level 1 finished with the keys of its solution leaves
# its record, which the tool replays; the level selection watches it (the cave moves by
# itself); and Backspace during a play takes the cave back to its start.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"
src=$2

record=$qz_dir/data/records/easy/easy01.txt
qz_colours() { convert "$qz_shots/$1.png" -format %k info:; }
# Differing pixels of the cave below the status line (the window is 800 by 600).
cave_diff() {
  convert "$qz_shots/$1.png" -crop 800x560+0+40 +repage "$qz_tmp/$1_cave.png"
  convert "$qz_shots/$2.png" -crop 800x560+0+40 +repage "$qz_tmp/$2_cave.png"
  local d
  d=$(compare -metric AE "$qz_tmp/$1_cave.png" "$qz_tmp/$2_cave.png" null: 2>&1 | cut -d' ' -f1)
  echo "${d%.*}"
}
now_ms() { date +%s%3N; }
focus() { timeout 5 xdotool windowfocus --sync "$qz_window" 2>/dev/null || xdotool windowfocus "$qz_window"; }
key_name() { case $1 in U) echo Up ;; D) echo Down ;; L) echo Left ;; R) echo Right ;; esac; }

# The solution's runs of one key, merged. A move, once begun, goes on to the next cell, so
# each key goes down half a cell (10 steps) before its run begins and up half a cell before
# it ends: a key timed that way survives a machine that is late by up to 200 ms.
play_solution() {
  local t0=$1 start=0 count keys prev="" prev_count=0
  local -a runs=()
  while read -r count keys; do
    case $count in ''|'#'*) continue ;; esac
    if [ "$keys" = "$prev" ]; then prev_count=$((prev_count + count)); continue; fi
    [ -n "$prev" ] && runs+=("$prev_count $prev")
    prev=$keys; prev_count=$count
  done < "$src/data/solutions/easy01.txt"
  runs+=("$prev_count $prev")
  local held=""
  for run in "${runs[@]}"; do
    read -r count keys <<<"$run"
    local due=$((t0 + (start - 10) * 20))
    while [ "$(now_ms)" -lt "$due" ]; do sleep 0.005; done
    [ -n "$held" ] && xdotool keyup "$held"
    held=$(key_name "$keys")
    xdotool keydown "$held"
    start=$((start + count))
  done
  local due=$((t0 + (start - 10) * 20))
  while [ "$(now_ms)" -lt "$due" ]; do sleep 0.005; done
  xdotool keyup "$held"
}

wait_for_picture() {  # name: until the screen shows more than a few colours
  for _ in $(seq 50); do
    qz_shot "$1"
    [ "$(qz_colours "$1")" -gt 8 ] && return 0
    sleep 0.2
  done
  qz_fail "$1: the screen stays blank"
}

rm -rf "$qz_dir/data/records" "$qz_dir/data/save.dat"
qz_start
xdotool mousemove --window "$qz_window" 400 252   # the pointer picks PLAY, then rests
wait_for_picture main
qz_key Return Return Return   # PLAY, EASY, the first level: its help screen
qz_shot help
focus
xdotool keydown Return
t0=$(( $(now_ms) + 160 ))     # the help screen waits a moment before the cave starts
sleep 0.05
xdotool keyup Return
play_solution "$t0"
qz_shot after_play
for _ in $(seq 150); do [ -s "$record" ] && break; sleep 0.2; done
[ -s "$record" ] || qz_fail "no record of easy level 1 after playing its solution"
replayed=$(cd "$qz_dir" && ./quarzel-tool replay data/level/easy01.dat "$record")
steps=$(sed -n 's/^# steps //p' "$record")
[ "$replayed" = "solved $steps" ] || qz_fail "the record replays as '$replayed', it says $steps steps"

# The end of level, the next level's help, its in-game menu: LEAVE GAME to the main menu.
sleep 0.5
qz_key Return Return Escape Down Down Down Down Return
wait_for_picture main_again
qz_key Return Return Next     # PLAY, EASY, Page Down: the cursor from level 2 to level 1
qz_shot selection
qz_key v Return               # watch the best run, past the level's help
qz_shot watch_1
sleep 1
qz_shot watch_2
sleep 1
qz_shot watch_3
d12=$(cave_diff watch_1 watch_2)
d23=$(cave_diff watch_2 watch_3)
[ "${d12:-0}" -gt 2000 ] && [ "${d23:-0}" -gt 2000 ] || qz_fail "the watched run does not move ($d12, $d23 pixels)"
[ "$replayed" = "solved $steps" ] && [ "$(cat "$record" | sed -n 's/^# steps //p')" = "$steps" ] ||
  qz_fail "watching changed the record"
qz_key space                  # any key ends it: back to the level selection
qz_shot after_watch
left=$(cave_diff selection after_watch)
[ "$left" -lt $(( $(cave_diff watch_3 after_watch) / 10 )) ] || qz_fail "a key did not end the watched run ($left pixels)"

# Rewind: a short walk, then Backspace held takes the cave back to how it started.
qz_key Return Return          # play level 1, past its help
sleep 0.3
qz_shot start
focus
xdotool keydown Right; sleep 1.2; xdotool keyup Right
sleep 0.6
qz_shot walked
focus
xdotool keydown BackSpace; sleep 1; xdotool keyup BackSpace   # held: back to the start at most
sleep 0.3
qz_shot rewound
walked=$(cave_diff start walked)
rewound=$(cave_diff start rewound)
[ "$walked" -gt 3000 ] || qz_fail "the player did not walk ($walked pixels)"
[ "$rewound" -lt $((walked / 4)) ] || qz_fail "Backspace did not take the cave back ($rewound of $walked pixels)"

qz_key Escape Down Down Down Down Return Up Return Down Return   # leave the level, QUIT, YES
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
echo "best run: ok (record solved $steps; watched: $d12, $d23 pixels changed; rewind: $rewound of $walked)"
