#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up the machine, builds the game and its tests, and runs every test.
# Extra arguments go to CMake (for example -DQZ_SANITIZE=ON with BUILD_DIR=build-asan).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
bash "$here/tools/setup.sh" --tests
BUILD_DIR=$build bash "$here/tools/build.sh" -DQZ_TESTS=ON -DQZ_BENCH=ON "$@"
cd "$build"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
