#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game on a machine without any audio device: it says so once, runs on
# silently, plays with the volume keys and quits normally.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

# No backend of that name exists, so OpenAL has no driver to open a device with.
printf 'drivers=none\n' > "$qz_tmp/no_device.conf"
export ALSOFT_CONF=$qz_tmp/no_device.conf

qz_start_at_main_menu
qz_key KP_Add
qz_await 'volume [0-9]+'
qz_key KP_Subtract
qz_await 'volume [0-9]+'
qz_shot running
qz_key F10
qz_wait_exit

[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
[ "$(grep -c '^alutInit: ' "$qz_log")" -eq 1 ] || qz_fail "the missing device is not reported once"
grep -q 'I cannot load the sound' "$qz_log" && qz_fail "samples were loaded without a device"
[ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "Quiting.... is not the last line"
echo "sound without device: ok"
