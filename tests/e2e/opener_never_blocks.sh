#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# RULES never holds the game: with no opener on PATH the frame counter runs on and a notice
# names the file to open by hand; with an opener that takes ten seconds to return the game
# goes on drawing meanwhile and quits at once when asked.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

qz_diff() { compare -metric AE "$qz_shots/$1.png" "$qz_shots/$2.png" null: 2>&1 | cut -d' ' -f1; }
# The notice's dark band: for "No viewer found: open doc/rules.html" it spans x 106 to 694
# from y 42, where the menu's backdrop has the light metal of the cave's top row.
dark_at() {
  convert "$qz_shots/$1.png" -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' -crop "1x1+$2+$3" info: |
    awk '{ exit !($1 < 40 && $2 < 40 && $3 < 40) }'
}
notice_shown() { dark_at "$1" 110 45 && dark_at "$1" 690 80; }
frame_now() { qz_sync || qz_fail "the game stopped answering"; echo "${qz_event#frame }"; }

# The game runs with a PATH of our choosing: only what is in $qz_tmp/bin can open documents.
mkdir -p "$qz_tmp/bin"
mv "$qz_dir/quarzel" "$qz_dir/quarzel.bin"
printf '#!/bin/sh\nPATH=%s exec ./quarzel.bin "$@"\n' "$qz_tmp/bin" > "$qz_dir/quarzel"
chmod +x "$qz_dir/quarzel"

# RULES is the third item of the main menu; the pointer may have picked another at the start.
open_rules() {
  qz_start_at_main_menu
  qz_shot "$1_before"
  local selected=1
  while qz_wait_event 'select 1 [0-9]+' 1; do selected=${qz_event##* }; done
  while [ "$selected" -ne 3 ]; do
    qz_key Down
    qz_await 'select 1 [0-9]+'
    selected=${qz_event##* }
  done
  qz_key Return
  qz_await 'choose 1 3'
}

# The frame counter moves on, and a screenshot taken a few frames later differs.
still_running() {
  local before after d
  before=$(frame_now)
  qz_shot "$1_a"
  for _ in $(seq 100); do
    qz_drawn
    after=$(frame_now)
    [ "$after" -gt $((before + 5)) ] && break
  done
  qz_shot "$1_b"
  after=$(frame_now)
  [ "$after" -gt $((before + 5)) ] || qz_fail "$1: the frame counter stood still ($before, then $after)"
  d=$(qz_diff "$1_a" "$1_b")
  [ "${d%.*}" -gt 20 ] 2>/dev/null || qz_fail "$1: the game stopped drawing ($d pixels changed)"
}

# No opener at all.
open_rules none
qz_await 'notice No viewer found: open doc/rules.html'
qz_drawn
qz_shot none_notice
notice_shown none_before && qz_fail "the notice band is dark before RULES: the check would prove nothing"
notice_shown none_notice || qz_fail "no notice over the menu after RULES"
still_running none
qz_key F10
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
grep -q "^No viewer found: open .*/doc/rules.html by hand$" "$qz_log" || qz_fail "no line naming the file to open"

# An opener that sleeps ten seconds.
printf '#!/bin/sh\necho "$1" > %s/opened\nexec /bin/sleep 10\n' "$qz_tmp" > "$qz_tmp/bin/xdg-open"
chmod +x "$qz_tmp/bin/xdg-open"
open_rules slow
qz_await 'opener [0-9]+ doc/rules.html'
opener=${qz_event#opener }
opener=${opener%% *}
still_running slow
kill -0 "$opener" 2>/dev/null || qz_fail "the stand-in opener is not running any more"
notice_shown slow_b && qz_fail "a notice while the viewer is still running"
started=$SECONDS
qz_key F10
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
[ $((SECONDS - started)) -lt 8 ] || qz_fail "quitting waited for the opener"
[ "$(cat "$qz_tmp/opened" 2>/dev/null)" = "doc/rules.html" ] || qz_fail "the opener was not given doc/rules.html"
kill "$opener" 2>/dev/null  # the stand-in outlives the game, as a real viewer may
echo "opener never blocks: ok"
