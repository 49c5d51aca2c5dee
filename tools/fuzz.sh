#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short fixed time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
CC=clang CXX=clang++ TARGET=fuzzers BUILD_DIR=$build bash "$here/tools/build.sh" -DQZ_FUZZ=ON -DQZ_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
status=0
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="$here/tests/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "fuzzing $name for ${seconds}s"
  if ! (cd "$build/game" && "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "$corpus" >"$corpus.log" 2>&1); then
    echo "FAILED: $name"; tail -40 "$corpus.log"; status=1
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
