#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short fixed time. Undefined
# behaviour ends a run as a failure. Seeds: tests/fuzz/corpus/<name>/ from the repo, and for
# the binary formats small files the build makes (packed archives, pictures, sounds, tunes).
# tests/fuzz/<target>.dict, when present, is the target's dictionary.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-fuzz}
# 17 targets at 12 s take about the 200 s that 10 targets at 20 s took.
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
  esac
}

status=0
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="$here/tests/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  binary_seeds "${name#fuzz_}" "$corpus"
  dict=()
  [ -f "$here/tests/fuzz/$name.dict" ] && dict=(-dict="$here/tests/fuzz/$name.dict")
  echo "fuzzing $name for ${seconds}s from $(find "$corpus" -type f | wc -l) seeds"
  if ! (cd "$game" && "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "${dict[@]}" "$corpus" >"$corpus.log" 2>&1); then
    echo "FAILED: $name"; tail -40 "$corpus.log"; status=1
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
