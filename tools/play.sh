#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up the machine, builds the game and starts it in the shipped folder (data from game.dat).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
# Only the game: the tests and benchmarks need tools a player does not.
bash "$here/tools/build.sh" -DQZ_TESTS=OFF -DQZ_BENCH=OFF
cd "${BUILD_DIR:-$here/build}/dist"
exec ./quarzel
