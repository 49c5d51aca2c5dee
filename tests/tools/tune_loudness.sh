#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tune_loudness.sh GAME_DIR: renders every generated tune the way the game plays it (the
# GM SoundFont at the game's synth gain) and checks that no tune is more than 3 dB louder
# than another and that every peak leaves at least 3 dB of headroom.
# Exits 77 (skipped) where the fluidsynth program, sox or the SoundFont is missing.
set -euo pipefail

game_dir=$1
soundfont=/usr/share/sounds/sf2/default-GM.sf2
synth_gain=0.5            # SynthGain in music/fluid_output.cpp
max_spread_db=3
min_headroom_db=3

for tool in fluidsynth sox; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done
[ -r "$soundfont" ] || { echo "SKIP: no $soundfont"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tunes=("$game_dir"/data/music/*.mid)
[ -e "${tunes[0]}" ] || { echo "FAIL: no tunes in $game_dir/data/music"; exit 1; }

: >"$work/levels"
for tune in "${tunes[@]}"; do
  name=$(basename "$tune" .mid)
  fluidsynth -ni -g "$synth_gain" -F "$work/$name.wav" -r 44100 "$soundfont" "$tune" >/dev/null 2>&1
  sox "$work/$name.wav" -n stats 2>&1 |
    awk -v n="$name" '/^RMS lev dB/ {r = $4} /^Pk lev dB/ {p = $4} END {print n, r, p}' >>"$work/levels"
done

awk -v spread="$max_spread_db" -v headroom="$min_headroom_db" '
  { printf "%-10s RMS %7.2f dBFS  peak %7.2f dBFS\n", $1, $2, $3 }
  NR == 1 || $2 > loud { loud = $2; loudest = $1 }
  NR == 1 || $2 < quiet { quiet = $2; quietest = $1 }
  $3 > -headroom { printf "FAIL: %s peaks at %.2f dBFS, less than %d dB below full scale\n", $1, $3, headroom; bad = 1 }
  END {
    if (loud - quiet > spread) {
      printf "FAIL: %s is %.2f dB louder than %s (at most %d)\n", loudest, loud - quiet, quietest, spread; bad = 1
    }
    exit bad
  }' "$work/levels"
