#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser version into build-web/: the page, the game's .js/.wasm and its data,
# taken from a native build (build/, made when missing), whose generators make the data.
# With --serve [PORT] it then serves the page on http://127.0.0.1:PORT/ (8000 unless told).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
native=${NATIVE_BUILD_DIR:-$here/build}
out=${WEB_DIR:-$here/build-web}
work=$out/.build
jobs=${JOBS:-$(nproc)}
serve=0
port=8000
if [ "${1:-}" = --serve ]; then
  serve=1
  port=${2:-8000}
fi

bash "$here/tools/setup.sh" --web
export NODE_PATH=/usr/share/nodejs  # emscripten's compiler finds its acorn there

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$native" -DQZ_TESTS=OFF -DQZ_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j "$jobs" --target dist quarzel-tool

# What the page preloads: the shipped folder less its programs.
rm -rf "$work/data"
mkdir -p "$work/data"
cp -r "$native/dist/game.dat" "$native/dist/data" "$native/dist/doc" "$work/data/"

emcmake cmake -S "$here/web" -B "$work" -DCMAKE_BUILD_TYPE=Release -DQZ_DATA_DIR="$work/data" >/dev/null
cmake --build "$work" -j "$jobs"

for f in index.html page.js page.css search_worker.js quarzel.js quarzel.wasm quarzel.data; do
  cp "$work/$f" "$out/$f"
done
rm -rf "$out/doc"
cp -r "$native/dist/doc" "$out/doc"  # opened in a tab of their own
echo "web build: $out"

if [ "$serve" = 1 ]; then
  echo "serving on http://127.0.0.1:$port/ (Ctrl+C ends)"
  cd "$out" && exec python3 -m http.server "$port" --bind 127.0.0.1
fi
