#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in the shipped folder (data from game.dat).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
bash "$here/tools/build.sh"
cd "${BUILD_DIR:-$here/build}/dist"
exec ./quarzel
