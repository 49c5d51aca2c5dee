#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each for a short fixed time. Undefined
# behaviour ends a run as a failure. Seeds: tests/fuzz/corpus/<name>/ from the repo, and for
# the binary formats small files the build makes (packed archives, pictures, sounds, tunes).
# tests/fuzz/<target>.dict, when present, is the target's dictionary.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-fuzz}
# 23 targets at 12 s, one per core at a time: about 150 s on two cores.
seconds=${FUZZ_SECONDS:-12}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
CC=clang CXX=clang++ TARGET=fuzzers BUILD_DIR=$build bash "$here/tools/build.sh" -DQZ_FUZZ=ON -DQZ_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
game=$build/game

smallest() {  # DIR PATTERN COUNT: the COUNT smallest files
  find "$1" -name "$2" -type f -printf '%s %p\n' 2>/dev/null | sort -n | head -n "$3" | cut -d' ' -f2-
}
# Seeds made from the game folder for the targets that read binary files.
binary_seeds() {  # TARGET_NAME CORPUS_DIR
  local f
  case $1 in
    archive|archive_level)
      (cd "$game" && ./quarzel-tool pack "$2/level.dat" data/level/easy01.dat >/dev/null &&
        ./quarzel-tool pack --store "$2/stored.dat" data/level/main.dat >/dev/null &&
        ./quarzel-tool pack "$2/two.dat" data/cells.txt data/level/easy02.dat >/dev/null) || true ;;
    bitmap) for f in $(smallest "$game/data/gfx" '*.bmp' 4) "$game/qz_icon.bmp"; do cp "$f" "$2/"; done ;;
    wav) for f in $(smallest "$game/data" '*.wav' 3); do cp "$f" "$2/"; done ;;
    midi) for f in $(smallest "$game/data" '*.mid' 2); do cp "$f" "$2/"; done ;;
    level_play) for f in $(smallest "$game/data/level" '*.dat' 6) "$game/data/level/main.dat"; do cp "$f" "$2/"; done ;;
    # Three literals then the end marker; a run of one byte repeated by a reference.
    lzo1x) printf '\x14abc\x11\x00\x00' >"$2/abc" && printf '\x12a\x25\x00\x00\x11\x00\x00' >"$2/run" ;;
  esac
}

# One target's run: prints its lines only when it ends, so parallel runs do not interleave.
fuzz_target() {  # TARGET
  local target=$1 name corpus seeds dict=()
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="$here/tests/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  binary_seeds "${name#fuzz_}" "$corpus"
  [ -f "$here/tests/fuzz/$name.dict" ] && dict=(-dict="$here/tests/fuzz/$name.dict")
  local result=0
  (cd "$game" && "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "${dict[@]}" "$corpus" >"$corpus.log" 2>&1) || result=1
  echo "fuzzed $name for ${seconds}s from $(find "$corpus" -maxdepth 1 -type f | wc -l) inputs"
  [ $result -eq 0 ] || { echo "FAILED: $name"; tail -40 "$corpus.log"; }
  rm -rf "$corpus" "$corpus.log"
  return $result
}

# As many targets at a time as there are cores: each libFuzzer run uses one.
jobs=${JOBS:-$(nproc)}
status=0
running=0
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_target "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
