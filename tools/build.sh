#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into BUILD_DIR (default build/) with extra CMake arguments.
# The game folder ends up in BUILD_DIR/game. TARGET=name builds that target alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
jobs=${JOBS:-$(nproc)}
cmake -S "$here" -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$jobs" ${TARGET:+--target "$TARGET"}
