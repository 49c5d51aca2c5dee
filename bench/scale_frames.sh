#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Frame evenness of the real game at window scales 1, 2 and 3 under Xvfb, beside the floor
# measured in the same run: bench/probe/bare_flip.c, a bare SDL program flipping the same
# 800x600 16-bit screen 60 times a second at the same scale.
#   bash bench/scale_frames.sh [GAME_DIR]
# The game idles on the main menu (its animations hand over parts of the picture, the case
# where the video layer holds parts back) for QZ_BENCH_SECONDS (10) per scale; frame periods
# come from bench/probe/frame_probe.c (the end of each frame's input poll).
set -u
here=$(cd "$(dirname "$0")" && pwd)
game_dir=$(cd "${1:-$here/../build/game}" && pwd)
secs=${QZ_BENCH_SECONDS:-10}
settle=3
tmp=$(mktemp -d /tmp/qz_scale.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

cc -shared -fPIC -O2 -o "$tmp/frame_probe.so" "$here/probe/frame_probe.c" -ldl || exit 1
cc -O2 -o "$tmp/bare_flip" "$here/probe/bare_flip.c" $(sdl-config --cflags --libs) || exit 1
printf '[general]\ndrivers=null\n' > "$tmp/alsoft.conf"
export ALSOFT_CONF=$tmp/alsoft.conf SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

Xvfb -displayfd 3 -screen 0 3840x2400x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$tmp/display")

game_p99() {  # SCALE
  rm -rf "$tmp/g"; cp -r "$game_dir" "$tmp/g"
  printf 'FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 0\nMUSIC 0\nVOLUME 0\nSCALE %s\n' "$1" > "$tmp/g/game.cfg"
  rm -f "$tmp/g.frames"
  (cd "$tmp/g" && exec env LD_PRELOAD="$tmp/frame_probe.so" QZ_FRAME_PROBE_OUT="$tmp/g.frames" ./quarzel >/dev/null 2>&1) &
  local game=$!; pids+=("$game")
  sleep $((settle + secs))
  kill -TERM "$game" 2>/dev/null; sleep 0.5; kill -9 "$game" 2>/dev/null; wait "$game" 2>/dev/null
  python3 "$here/probe/frame_stats.py" "$tmp/g.frames" "$settle" $((settle + secs))
}

echo "== Xvfb 3840x2400, idle main menu, ${secs} s a scale, FPS_LIMIT 60; load: $(cut -d' ' -f1-3 /proc/loadavg)"
for scale in 1 2 3; do
  echo "scale $scale: game $(game_p99 "$scale" | sed 's/ first_frame.*//')"
  echo "scale $scale: bare  $(SDL12COMPAT_WINDOW_SCALING=$scale SDL12COMPAT_SCALE_METHOD=nearest "$tmp/bare_flip" 16 "$secs")"
done
