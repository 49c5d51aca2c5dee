#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game's appetite for the processor and the evenness of its frames.
#   bash bench/idle_frames.sh [GAME_DIR [BEFORE_GAME_DIR]]
# GAME_DIR defaults to build/game. With BEFORE_GAME_DIR (the game folder of an earlier
# build) every dummy and Xvfb figure is measured for both, side by side, in the same run.
# 1. The dummy video driver, idle on the main menu for QZ_BENCH_SECONDS (20): the process's
#    CPU from /proc/PID/stat, as % of one core and as CPU ms per frame, frames and flips a
#    second, and the frame periods, against the targets (at most 5 % of one core, a 99th
#    percentile within 2 ms of 16.7 ms at the 60 frames limit) and beside the floor measured
#    in the same run, before and after the game: bench/probe/bare_flip.c, a bare SDL program
#    flipping an 800x600 16-bit screen 60 times a second with the same driver.
# 2. Under Xvfb: CPU idle on the main menu and in a running cave.
# 3. Start-up to the first frame with music on (rendered and dropped at the pace of play,
#    QUARZEL_MUSIC_DRIVER=paced: ALSA's null device never blocks, and the synthesizer's
#    thread would spin a whole core and spoil every CPU figure), and the
#    longest frame in the first three seconds, where loading the SoundFont on the game
#    thread would show.
# Frame times come from bench/probe/frame_probe.c, put in with LD_PRELOAD.
# QZ_BENCH_DUMMY_ONLY=1 stops after part 1.
set -u
here=$(cd "$(dirname "$0")" && pwd)
after=$(cd "${1:-$here/../build/game}" && pwd)
before=${2:+$(cd "$2" && pwd)}
secs=${QZ_BENCH_SECONDS:-20}
settle=3
tmp=$(mktemp -d /tmp/qz_bench.XXXXXX)
hz=$(getconf CLK_TCK)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  wait 2>/dev/null
  [ -z "${QZ_KEEP:-}" ] && rm -rf "$tmp"
}
trap cleanup EXIT

cc -shared -fPIC -O2 -o "$tmp/frame_probe.so" "$here/probe/frame_probe.c" -ldl || exit 1
cc -O2 -o "$tmp/bare_flip" "$here/probe/bare_flip.c" $(sdl-config --cflags --libs) || exit 1
printf '[general]\ndrivers=null\n' > "$tmp/alsoft.conf"
printf '</usr/share/alsa/alsa.conf>\npcm.!default { type null }\n' > "$tmp/asound.conf"
export ALSOFT_CONF=$tmp/alsoft.conf SDL_AUDIODRIVER=dummy ALSA_CONFIG_PATH=$tmp/asound.conf
export QUARZEL_MUSIC_DRIVER=paced

# A scratch copy of a game folder; with music, the backdrop cave gets a piece to play.
prepare() {  # NAME SOURCE MUSIC [MORE_CFG_LINES]
  rm -rf "$tmp/$1"; cp -r "$2" "$tmp/$1"
  printf 'FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 0\nMUSIC %s\nVOLUME 50\n%b' "$3" "${4:-}" > "$tmp/$1/game.cfg"
  [ "$3" = 1 ] && sed -i 's|^DEMO$|DEMO\nMUSIC data/music/title.mid|' "$tmp/$1/data/level/main.dat"
}

start_game() {  # NAME
  (cd "$tmp/$1" && exec env LD_PRELOAD="$tmp/frame_probe.so" QZ_FRAME_PROBE_OUT="$tmp/$1.frames" \
     QZ_FLIP_PROBE_OUT="$tmp/$1.flips" \
     ./quarzel >"$tmp/$1.out" 2>&1) &
  game=$!; pids+=("$game")
  for _ in $(seq 200); do  # until the first frame is shown
    [ "$(stat -c %s "$tmp/$1.frames" 2>/dev/null || echo 0)" -ge 16 ] && return 0
    sleep 0.05
  done
  echo "no frame from $1"; return 1
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# CPU in % of one core over the measuring time; the game keeps running.
measure_cpu() {  # PID
  local a b t0 t1
  a=$(cpu_ticks "$1"); t0=$(date +%s.%N)
  sleep "$secs"
  b=$(cpu_ticks "$1"); t1=$(date +%s.%N)
  awk -v d=$((b - a)) -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", 100 * d / hz / (t1 - t0) }'
}

# Asks the game to end; one that ignores the request is killed.
stop_game() {
  kill -TERM "$game" 2>/dev/null
  for _ in $(seq 30); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$game" 2>/dev/null; wait "$game" 2>/dev/null
}

frames() { python3 "$here/probe/frame_stats.py" "$tmp/$1.frames" "$2" "$3"; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

bare_floor() { SDL_VIDEODRIVER=dummy "$tmp/bare_flip" 16 "$secs"; }

# Prints "cpu% cpu_ms_per_frame frames_stats flips_a_second" for one build.
dummy_figures() {  # NAME SOURCE
  local a b cpu n stats flips
  prepare "$1" "$2" 0
  SDL_VIDEODRIVER=dummy start_game "$1" || { echo "- - - -"; return; }
  sleep "$settle"
  a=$(cpu_ticks "$game")
  cpu=$(measure_cpu "$game")
  b=$(cpu_ticks "$game")
  stop_game
  stats=$(frames "$1" "$settle" $((settle + secs)))
  flips=$(python3 "$here/probe/frame_stats.py" "$tmp/$1.flips" "$settle" $((settle + secs)))
  n=$(field frames "$stats")
  echo "$cpu $(awk -v d=$((b - a)) -v hz="$hz" -v n="$n" 'BEGIN { printf "%.3f", n ? 1000 * d / hz / n : 0 }') $(field fps "$flips") $stats"
}

echo "== dummy video driver, idle main menu, ${secs} s, FPS_LIMIT 60 (default); load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "floor, bare 16-bit flip at 60 fps, first: $(bare_floor)"
verdict=ok
for build in before after; do
  src=$after; [ "$build" = before ] && src=$before
  [ -z "$src" ] && continue
  read -r cpu ms flips stats <<<"$(dummy_figures "d_$build" "$src")"
  echo "$build: cpu=${cpu}% cpu_ms_per_frame=${ms} flips_a_second=${flips} $stats"
  [ "$build" = after ] || continue
  awk -v c="$cpu" 'BEGIN { exit !(c <= 5) }' || verdict=FAIL
  p99=$(field p99_ms "$stats")
  awk -v p="$p99" 'BEGIN { exit !(p >= 14.7 && p <= 18.7) }' || verdict=FAIL
done
echo "floor, bare 16-bit flip at 60 fps, last: $(bare_floor)"
echo "targets: at most 5 % of one core; frame period p99 within 2 ms of 16.7 ms"
echo "dummy driver (after): $verdict"
[ -n "${QZ_BENCH_DUMMY_ONLY:-}" ] && exit 0  # the Xvfb and start-up parts take minutes more

# Under Xvfb each game gets a server of its own, picked free by the server itself.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
  xvfb=$!; pids+=("$xvfb")
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -n 1 "$tmp/display")
}
stop_xvfb() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }

keys() {  # the game's window has the focus for each key
  local w; w=$(xdotool search --name "^Quarzel [0-9.]*$" | head -n 1)
  for k in "$@"; do
    xdotool windowfocus --sync "$w" 2>/dev/null; xdotool keydown "$k"; sleep 0.12; xdotool keyup "$k"; sleep 0.25
  done
}

xvfb_figures() {  # NAME SOURCE -> "menu_cpu menu_fps cave_cpu cave_fps"
  local menu cave s1 s2
  prepare "$1" "$2" 0
  start_xvfb
  SDL_VIDEODRIVER=x11 start_game "$1" || { stop_xvfb; echo "- - - -"; return; }
  sleep "$settle"
  menu=$(measure_cpu "$game"); s1=$(frames "$1" "$settle" $((settle + secs)))
  xdotool mousemove 640 500  # off the menu's items
  keys Return Return Return Return  # PLAY, EASY, the first level, past its help
  cave=$(measure_cpu "$game")
  stop_game; stop_xvfb
  s2=$(frames "$1" $((settle + secs + 3)) $((settle + 2 * secs + 2)))
  echo "$menu $(field fps "$s1") $cave $(field fps "$s2")"
}

echo "== Xvfb 1280x1024, ${secs} s each: CPU in % of one core and frames a second"
printf '%-8s %14s %10s %14s %10s\n' build menu_cpu% menu_fps cave_cpu% cave_fps
for build in before after; do
  src=$after; [ "$build" = before ] && src=$before
  [ -z "$src" ] && continue
  read -r a b c d <<<"$(xvfb_figures "x_$build" "$src")"
  printf '%-8s %14s %10s %14s %10s\n' "$build" "$a" "$b" "$c" "$d"
done

# Unpaced (FPS_LIMIT 0, which an older game passes over) so a stall stands out from the frames around it.
echo "== start-up to the first frame with music on (paced, dropped), dummy video, FPS_LIMIT 0, 5 runs each"
for build in before after; do
  src=$after; [ "$build" = before ] && src=$before
  [ -z "$src" ] && continue
  firsts=(); earlies=()
  for run in 1 2 3 4 5; do
    prepare "m_$build" "$src" 1 'FPS_LIMIT 0\n'
    SDL_VIDEODRIVER=dummy start_game "m_$build" || continue
    sleep "$settle"; stop_game
    s=$(frames "m_$build" 0 "$settle")
    firsts+=("$(field first_frame_ms "$s")"); earlies+=("$(field early_max_ms "$s")")
  done
  echo "$build: first frame ms: ${firsts[*]}; longest frame in the first 3 s, ms: ${earlies[*]}"
done
