#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole game flow on the real binary: main menu, scenario, level selection, the help of
# the first level, play, the in-game menu (save, leave), load the saved game, finish the
# level, the end-of-level menu writing progress, and quitting through the quit menu.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

# Differing pixels between two screenshots; a screen that should change must differ a lot.
qz_diff() { compare -metric AE "$qz_shots/$1.png" "$qz_shots/$2.png" null: 2>&1 | cut -d' ' -f1; }
qz_colours() { convert "$qz_shots/$1.png" -format %k info:; }

# A screenshot that shows something, and differs from the one before it.
shot_changed() {
  qz_shot "$2"
  [ "$(qz_colours "$2")" -gt 8 ] || qz_fail "$2: the screen is nearly blank"
  local d
  d=$(qz_diff "$1" "$2")
  [ "${d%.*}" -gt 2000 ] 2>/dev/null || qz_fail "$2: hardly differs from $1 ($d pixels)"
}

# The flow is tested on two levels of its own, whatever the level designers put in the packs:
# the first has help lines (so its help screen shows before play), the second does not.
e2e_level() {  # title, help lines
  printf '%s\n' "$1"
  printf '%s\n' "++++++++++++++++++++" "+S-----------------+"
  printf '%s\n' "+1-----------------+" "+------------------+" "+------------------+" "+------------------+" \
    "+------------------+" "+------------------+" "+------------------+" "+------------------+" \
    "+------------------+" "+------------------+" "+------------------+" "+------------------+"
  printf '%s\n' "++++++++++++++++++++"
  printf '%s' "$2"
  printf 'CRYSTALS 1\n'
}
e2e_level "FLOW ONE" $'HELP DIG DOWN TO THE CRYSTAL\nHELPICON 70\n' > "$qz_dir/data/level/e2e_one.dat"
e2e_level "FLOW TWO" "" > "$qz_dir/data/level/e2e_two.dat"
printf '0 data/level/e2e_one.dat 0\n0 data/level/e2e_two.dat 0\nEND\n' > "$qz_dir/data/levels_easy.txt"
rm -f "$qz_dir/data/save.dat" "$qz_dir/game.dat" "$qz_dir/patch.dat"

first_code() { head -n 1 "$qz_dir/data/levels_easy.txt" | cut -d' ' -f1; }

[ "$(first_code)" = 0 ] || qz_fail "the easy list starts solved"
qz_start_at_main_menu
# The pointer picks PLAY by hovering, then rests there: a resting pointer selects nothing more.
xdotool mousemove --window "$qz_window" 400 252
qz_drawn
qz_shot main
[ "$(qz_colours main)" -gt 8 ] || qz_fail "main menu: the screen is nearly blank"

# Presses keys, waits for the event that shows the game took them, and for a frame drawn after it.
step() {  # EVENT KEY...
  local event=$1; shift
  qz_key "$@"
  qz_await "$event"
  qz_drawn || qz_fail "the game stopped answering after $*"
}

step 'menu 5' Return; shot_changed main scenario                  # PLAY
step 'menu 15' Return; shot_changed scenario levels               # EASY
step 'menu 18' Return; shot_changed levels help                   # PLAY the level under the cursor: its help first
step 'choose 18 [0-9]+' Return; shot_changed help playing         # the cave
step 'menu 7' Escape; shot_changed playing ingame
step 'choose 7 3' Down Down Return                                # SAVE GAME, back to the cave
[ -s "$qz_dir/data/save.dat" ] || qz_fail "no saved game written"
qz_shot saved
step 'choose 7 5' Escape Down Down Down Down Return               # LEAVE GAME
qz_await 'menu 1'
shot_changed saved left
step 'level data/save.dat .*' Down Return                         # LOAD GAME
shot_changed left loaded
step 'menu 8' ctrl+n
shot_changed loaded endoflevel
# Written when the level is completed, so a quit on the end-of-level screen keeps it.
code=$(first_code)
[ "$code" != 0 ] || qz_fail "entry 0 is not marked solved in the list file once completed"
step 'level data/level/e2e_two.dat .*' Return                     # next level
shot_changed endoflevel nextlevel
[ "$(first_code)" = "$code" ] || qz_fail "the solved mark changed on NEXT LEVEL"
step 'menu 1' Escape Down Down Down Down Return                   # leave the level
step 'menu 2' Up Return                                           # QUIT from the main menu
shot_changed nextlevel quitmenu
qz_key Down Return                                                # YES
qz_wait_exit

[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
grep -qxF "Loaded 2 levels" "$qz_log" || qz_fail "the easy list was not loaded"
[ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "the game did not shut down in order"
[ ! -e "$qz_dir/data/levels_easy.txt.new" ] || qz_fail "a half-written list was left behind"
echo "game flow: ok (entry 0 solved with code $code)"
