#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the game needs to be built and run; with --tests also
# what its tests, benchmarks, sanitizers and fuzzers need; with --web what the browser
# version needs (emscripten, and chromium with the npm packages of web/test/ for its tests).
# Does nothing when everything is already there; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl1.2-compat-dev
  libopenal-dev libalut-dev
  liblzo2-dev
  libfluidsynth-dev timgm6mb-soundfont
)
web=0
if [ "${1:-}" = --web ]; then
  web=1
  packages+=(emscripten chromium python3)
  command -v npm >/dev/null || packages+=(npm)
fi
if [ "${1:-}" = --tests ]; then
  packages+=(
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xdotool imagemagick sox x11-utils fluidsynth
    # the package and its checks
    dpkg-dev lintian desktop-file-utils appstream
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The browser tests' npm packages, exactly as web/test/package-lock.json pins them.
npm_packages() {
  local dir
  dir=$(cd "$(dirname "$0")/../web/test" && pwd)
  [ -d "$dir/node_modules/playwright-core" ] && return 0
  (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
}

if [ ${#missing[@]} -eq 0 ]; then
  [ "$web" = 1 ] && npm_packages
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
[ "$web" = 1 ] && npm_packages
exit 0
