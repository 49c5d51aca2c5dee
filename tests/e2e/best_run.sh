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
focus() { timeout 5 xdotool windowfocus --sync "$qz_window" 2>/dev/null || xdotool windowfocus "$qz_window"; }
key_name() { case $1 in U) echo Up ;; D) echo Down ;; L) echo Left ;; R) echo Right ;; esac; }

# The solution's runs of one key, merged, played by one xdotool chain (its own sleeps keep
# the pace better than one process per key). A move, once begun, goes on to the next cell,
# so each key change comes half a cell (10 steps) before its run begins: a change timed
# that way may come up to 200 ms early or late (xdotool waits 12 ms after each key unless
# told not to). The help screen closes on the Return press
# and the cave starts once the menu's 160 ms wait is over.
play_solution() {
  local count keys prev="" prev_count=0 held="" start=0 at=50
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
    local due=$((160 + (start - 10) * 20))   # ms after the Return press
    [ "$due" -gt "$at" ] && chain+=(sleep "$(awk "BEGIN{print ($due - $at) / 1000}")")
    [ "$due" -gt "$at" ] && at=$due
    [ -n "$held" ] && chain+=(keyup --delay 0 "$held")
    held=$(key_name "$keys")
    chain+=(keydown --delay 0 "$held")
    start=$((start + count))
  done
  local due=$((160 + (start - 10) * 20))
  chain+=(sleep "$(awk "BEGIN{print ($due - $at) / 1000}")" keyup "$held")
  focus
  xdotool "${chain[@]}"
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
play_solution
qz_shot after_play
for _ in $(seq 150); do [ -s "$record" ] && break; sleep 0.2; done
[ -s "$record" ] || qz_fail "no record of easy level 1 after playing its solution"
replayed=$(cd "$qz_dir" && ./quarzel-tool replay data/level/easy01.dat "$record")
steps=$(sed -n 's/^# steps //p' "$record")
[ "$replayed" = "solved $steps" ] || qz_fail "the record replays as '$replayed', it says $steps steps"

# A new session (the record is on the disk now): the level selection starts on level 1,
# which the end-of-level menu has not marked solved.
kill -9 "$qz_game" 2>/dev/null; wait "$qz_game" 2>/dev/null; qz_game=
qz_start
xdotool mousemove --window "$qz_window" 400 252
wait_for_picture main_again
qz_key Return Return          # PLAY, EASY
sleep 0.5
qz_shot selection
kept=$(cat "$record")
qz_key v Return               # watch the best run, past the level's help
qz_shot watch_1
sleep 1
qz_shot watch_2
sleep 1
qz_shot watch_3
d12=$(cave_diff watch_1 watch_2)
d23=$(cave_diff watch_2 watch_3)
[ "${d12:-0}" -gt 2000 ] && [ "${d23:-0}" -gt 2000 ] || qz_fail "the watched run does not move ($d12, $d23 pixels)"
[ "$(cat "$record")" = "$kept" ] || qz_fail "watching changed the record"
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

echo "best run: ok (record solved $steps; watched: $d12, $d23 pixels changed; rewind: $rewound of $walked)"
