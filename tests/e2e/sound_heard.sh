#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game heard through OpenAL's wave-file backend: moving the main menu's
# selection clicks. A new game folder (no game.cfg) is heard at once; a player who set
# the volume to 0 hears nothing, and one step of the main keyboard's plus is heard again.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

peak_of() { sox "$1" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'; }

size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
# The mixer writes the wave file as it plays: waits until it has written BYTES more than SIZE.
wait_mixed() {  # FILE SIZE BYTES
  for _ in $(seq 600); do
    [ "$(size_of "$1")" -ge $(($2 + $3)) ] && return 0
    sleep 0.05
  done
  qz_fail "the mixer stopped writing $1"
}
# Half a second of 16-bit stereo at 48 kHz, more than the click lasts.
mixed_after_keys=96000

# Runs the game once with its output going to $1, pressing the keys that follow; each key
# must be answered by the event after it ("KEY=REGEX"), and the click is mixed out before quitting.
run_heard() {
  local out=$1 step; shift
  printf 'drivers=wave\nsample-type=int16\ndither=false\n[wave]\nfile=%s\n' "$out" > "$qz_tmp/wave.conf"
  export ALSOFT_CONF=$qz_tmp/wave.conf
  qz_start_at_main_menu
  for step in "$@"; do
    qz_key "${step%%=*}"
    qz_await "${step#*=}"
  done
  wait_mixed "$out" "$(size_of "$out")" "$mixed_after_keys"
  qz_key F10
  qz_wait_exit
  [ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
  grep -q '^alutInit: ' "$qz_log" && qz_fail "the wave backend gave no device"
  grep -q 'I cannot load the sound' "$qz_log" && qz_fail "a sample of the game failed to load"
  [ -s "$out" ] || qz_fail "no mixed output in $out"
}

muted_cfg() { printf 'FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 0\nMUSIC 0\nVOLUME 0\n' > "$qz_dir/game.cfg"; }

rm -f "$qz_dir/game.cfg"
run_heard "$qz_tmp/first.wav" 'Down=select 1 [0-9]+'
first=$(peak_of "$qz_tmp/first.wav")
grep -qx 'VOLUME 60' "$qz_dir/game.cfg" || qz_fail "a first start did not keep volume 60"
muted_cfg
run_heard "$qz_tmp/muted.wav" 'Down=select 1 [0-9]+'
muted=$(peak_of "$qz_tmp/muted.wav")
muted_cfg
run_heard "$qz_tmp/heard.wav" 'equal=volume [0-9]+' 'Down=select 1 [0-9]+'
heard=$(peak_of "$qz_tmp/heard.wav")
grep -qx 'VOLUME 0' "$qz_dir/game.cfg" && qz_fail "the main keyboard's plus did not raise the volume"

awk -v f="$first" 'BEGIN { exit !(f > 0.0003) }' || qz_fail "a new game folder plays its menu click silently (peak $first)"
awk -v m="$muted" 'BEGIN { exit !(m == 0) }' || qz_fail "the click is heard at volume 0 (peak $muted)"
awk -v h="$heard" 'BEGIN { exit !(h > 0.0003) }' || qz_fail "the menu click was not heard after plus (peak $heard)"
echo "sound heard: ok (peak $first on a first start, $muted at volume 0, $heard after plus; $(grep VOLUME "$qz_dir/game.cfg"))"
