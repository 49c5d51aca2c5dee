#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser version's figures beside their native floors, measured in one run: download
# size (gzip, as a server sends it) against game.dat, navigation to the main menu against
# the native start-up, frame times in the page against the same frames natively, world
# steps per second (WebAssembly against native). Needs tools/web.sh and a native build
# with tests and benchmarks.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
native=${NATIVE_BUILD_DIR:-$here/build}
web=${WEB_DIR:-$here/build-web}
export NODE_PATH=/usr/share/nodejs

echo "== download size"
total=0
for f in index.html page.js page.css search_worker.js quarzel.js quarzel.wasm quarzel.data; do
  raw=$(stat -c %s "$web/$f")
  packed=$(gzip -9 -c "$web/$f" | wc -c)
  total=$((total + packed))
  printf '%-14s %9d bytes, %9d gzipped\n' "$f" "$raw" "$packed"
done
dat=$(stat -c %s "$native/dist/game.dat")
printf 'page total     %9d bytes gzipped; game.dat alone %d bytes (%d gzipped)\n' "$total" "$dat" "$(gzip -9 -c "$native/dist/game.dat" | wc -c)"

echo "== native start-up to the main menu (dummy video driver), best of 3"
best=
out=$(mktemp)
for _ in 1 2 3; do
  began=$(date +%s%N)
  (cd "$native/game" && QZ_TEST_EVENTS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec ./quarzel >"$out" 2>&1) &
  game=$!
  for _ in $(seq 2000); do grep -q 'qz-event: menu 1' "$out" && break; sleep 0.005; done
  ms=$(( ($(date +%s%N) - began) / 1000000 ))
  kill "$game" 2>/dev/null; wait "$game" 2>/dev/null || true
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
rm -f "$out"
echo "native: $best ms"

echo "== the page in headless chromium (frame figures from the browser's performance timeline)"
(cd "$here/web/test" && QZ_WEB_DIR=$web node "$here/bench/web/page_timing.mjs")
echo "== the same frames natively (dummy video, 60 frames a second; CPU is the game thread's time a frame)"
"$native/bench/bench_idle_menu" --benchmark_filter='BM_IdleMenuFrame/|BM_StandingCaveFrame' 2>/dev/null | grep '^BM_'

echo "== world steps per second, every shipped solution 3 times"
(cd "$native/game" && g++ -std=c++20 -O2 -I"$here" "$here/bench/web/step_rate.cpp" -o "$native/step_rate" \
   "$native/libquarzel_core.a" "$native/libquarzel_rules.a" $(pkg-config --libs sdl openal freealut lzo2 fluidsynth) -pthread &&
 printf 'native:             ' && "$native/step_rate" "$here" 3 2>&1 >/dev/null | tail -1)
(cd "$native/game" &&
 printf 'wasm:               ' && node --no-experimental-fetch "$web/.build/step_rate.js" "$here" 3 2>&1 >/dev/null | tail -1)
printf 'page wasm: %d bytes\n' "$(stat -c %s "$web/.build/quarzel.wasm")"
