#!/usr/bin/env bash
# RULES never holds the game: with no opener on PATH the game goes on drawing and shows a
# notice naming the file to open by hand; with an opener that takes ten seconds to return
# the game goes on drawing meanwhile and quits at once when asked.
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

printf 'FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 1\nPLAY_DEMO 0\nPLAYER 0\nMUSIC 0\nVOLUME 0\n' > "$qz_dir/game.cfg"
# The game runs with a PATH of our choosing: only what is in $qz_tmp/bin can open documents.
mkdir -p "$qz_tmp/bin"
mv "$qz_dir/quarzel" "$qz_dir/quarzel.bin"
printf '#!/bin/sh\nPATH=%s exec ./quarzel.bin "$@"\n' "$qz_tmp/bin" > "$qz_dir/quarzel"
chmod +x "$qz_dir/quarzel"

# Waits until the main menu is drawn, then picks RULES with the pointer and Return.
open_rules() {
  for _ in $(seq 50); do
    qz_shot "$1_menu"
    [ "$(convert "$qz_shots/$1_menu.png" -format %k info:)" -gt 8 ] && break
    sleep 0.2
  done
  xdotool mousemove --window "$qz_window" 420 328
  sleep 0.3
  qz_shot "$1_before"
  qz_key Return
}

# Two screenshots in a row differ: the selection's wave and the frame counter move on.
still_drawing() {
  qz_shot "$1_a"; sleep 0.3; qz_shot "$1_b"
  local d; d=$(qz_diff "$1_a" "$1_b")
  [ "${d%.*}" -gt 20 ] 2>/dev/null || qz_fail "$1: the game stopped drawing ($d pixels changed)"
}

# No opener at all.
qz_start
open_rules none
notice_shown none_before && qz_fail "the notice band is dark before RULES: the check would prove nothing"
for _ in $(seq 10); do
  qz_shot none_notice
  notice_shown none_notice && break
done
notice_shown none_notice || qz_fail "no notice over the menu after RULES"
still_drawing none
qz_key F10
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
grep -q "^No viewer found: open .*/doc/rules.html by hand$" "$qz_log" || qz_fail "no line naming the file to open"

# An opener that sleeps ten seconds.
printf '#!/bin/sh\necho $$ > %s/opener.pid\necho "$1" > %s/opened\nexec /bin/sleep 10\n' "$qz_tmp" "$qz_tmp" > "$qz_tmp/bin/xdg-open"
chmod +x "$qz_tmp/bin/xdg-open"
qz_start
open_rules slow
for _ in $(seq 50); do [ -s "$qz_tmp/opened" ] && break; sleep 0.1; done
[ "$(cat "$qz_tmp/opened" 2>/dev/null)" = "doc/rules.html" ] || qz_fail "the opener was not started on doc/rules.html"
still_drawing slow
notice_shown slow_b && qz_fail "a notice while the viewer is still running"
started=$(date +%s)
qz_key F10
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
[ $(( $(date +%s) - started )) -lt 8 ] || qz_fail "quitting waited for the opener"
kill "$(cat "$qz_tmp/opener.pid")" 2>/dev/null  # the stand-in outlives the game, as a real viewer may
echo "opener never blocks: ok"
