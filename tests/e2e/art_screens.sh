#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the game's look on the real binary: the showcase cave in each of the three
# tile sets with its status line (played one after another from a level list of their own in
# the scratch copy), every menu the keys reach, and the intro at 1, 3 and 6 seconds.
# Set QZ_SHOTS=dir to keep them.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

# Only the game's window, 800 by 600.
art_shot() { import -window "$qz_window" "$qz_shots/$1.png"; }
colours() { convert "$qz_shots/$1.png" -format %k info:; }
# Distinct colours inside a rectangle of a shot (w x h + x + y).
colours_in() { convert "$qz_shots/$1.png" -crop "$2" +repage -format %k info:; }
differing() { compare -metric AE "$qz_shots/$1.png" "$qz_shots/$2.png" null: 2>&1 | cut -d' ' -f1; }

write_config() {  # PLAY_DEMO, PLAYER
  printf 'FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO %d\nPLAYER %d\nMUSIC 0\nVOLUME 50\n' "$1" "$2" \
    > "$qz_dir/game.cfg"
}

# The showcase in each tile set as the first three levels of the easy pack, and one more
# behind them, so that the level selection shows the solved, next and locked marks.
make_showcases() {
  local list=
  for set in 0 1 2; do
    local level=data/level/showcase_$set.dat
    if [ "$set" -eq 0 ]; then
      cp "$qz_dir/data/level/showcase.dat" "$qz_dir/$level"
    else
      LC_ALL=C sed "s/^CRYSTALS/GRAPHIC $set\nCRYSTALS/" "$qz_dir/data/level/showcase.dat" > "$qz_dir/$level"
    fi
    list="${list}0 $level 0\n"
  done
  printf "${list}0 data/level/easy04.dat 0\nEND\n" > "$qz_dir/data/levels_easy.txt"
}

# A cave where a boulder falls on the miner at once: the way to the game-over menu.
cat > "$qz_dir/data/level/fall.dat" <<'LEVEL'
FALL
XXXXXXXXXXXXXXXXXXXX
X*-----------------X
X -----------------X
XS-----------------X
X------------------X
X---------1--------X
X------------------X
X------------------X
X------------------X
X------------------X
X------------------X
X------------------X
X------------------X
X------------------X
XXXXXXXXXXXXXXXXXXXX
CRYSTALS 1
LEVEL

quit_game() {
  qz_key F10
  qz_wait_exit
  [ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
}

# Starts the game at its main menu with the pointer resting where no item of any menu lies.
start_at_main_menu() {
  qz_start_at_main_menu
  # The pointer starts in the middle of the window, over an item: hover PLAY, then rest.
  xdotool mousemove --window "$qz_window" 380 252
  qz_drawn
  xdotool mousemove --window "$qz_window" 795 595
  qz_drawn
}

# Presses KEYS, waits for the event EVENT and a frame drawn after it, and keeps the screen as
# NAME (or nothing for "-").
screen_after() {  # NAME EVENT KEYS...
  local name=$1 event=$2; shift 2
  qz_key "$@"
  qz_await "$event"
  qz_drawn || qz_fail "the game stopped answering"
  [ "$name" = - ] || art_shot "$name"
}

# A shot of the cave, taken again (with a frame between) until it shows the tiles.
cave_drawn() { [ "$(colours "$1")" -gt 200 ] && [ "$(colours_in "$1" 120x120+40+120)" -gt 20 ]; }
cave_shot() {  # SET
  for _ in $(seq 20); do
    qz_drawn
    art_shot "showcase_$1"
    cave_drawn "showcase_$1" && return 0
  done
  qz_fail "showcase $1: too few colours for a cave, or the tile block is missing"
}
level_started() { echo "level data/level/showcase_$1.dat [0-9-]+"; }

[ -f "$qz_dir/data/level/showcase.dat" ] || qz_fail "no showcase level in the game folder"

# One session walks through the three showcases and the menus, with the woman as the figure
# (the main menu's backdrop shows both).
make_showcases
write_config 0 1
start_at_main_menu
art_shot main_menu
screen_after menu_scenario 'menu 5' Return        # PLAY
screen_after menu_select_level 'menu 15' Return   # the easy pack
screen_after - "$(level_started 0)" Return        # its first level
cave_shot 0
screen_after menu_end_of_level 'menu 8' ctrl+n
screen_after - "$(level_started 1)" Return        # the same cave in the next tile set
cave_shot 1
screen_after - 'menu 8' ctrl+n
screen_after - "$(level_started 2)" Return
cave_shot 2
screen_after menu_in_game 'menu 7' Escape
screen_after - 'menu 1' Down Down Down Down Return   # LEAVE GAME
screen_after menu_credits 'menu 14' Down Down Down Down Down Down Return
screen_after - 'menu 1' Escape
screen_after menu_quit 'menu 2' Down Down Down Down Down Down Down Return
screen_after - 'menu 1' Escape
screen_after menu_options 'menu 16' Down Down Down Return
screen_after - 'menu 1' Escape
# The level selection once more, now that the first two showcases are solved.
screen_after - 'menu 5' Return
screen_after menu_select_level_solved 'menu 15' Return
quit_game

# The game-over menu, over the cave where the miner was buried.
printf '0 data/level/fall.dat 0\nEND\n' > "$qz_dir/data/levels_easy.txt"
write_config 0 0
start_at_main_menu
screen_after - 'menu 5' Return
screen_after - 'menu 15' Return
screen_after - 'level data/level/fall.dat [0-9-]+' Return
qz_await 'dead [0-9-]+'
qz_await 'menu 3'
qz_drawn
art_shot menu_game_over
quit_game

# The status line along the bottom of the showcase: its text and crystal icons stand out.
convert "$qz_shots/showcase_0.png" -crop 800x48+0+552 +repage "$qz_shots/status_line.png"
[ "$(colours status_line)" -gt 30 ] || qz_fail "status line: nothing drawn"

[ "$(colours main_menu)" -gt 100 ] || qz_fail "main menu: too few colours"
# The title sits on the backdrop at (160, 77).
[ "$(colours_in main_menu 480x120+160+77)" -gt 20 ] || qz_fail "main menu: no title"
for pair in "0 1" "0 2" "1 2"; do
  set -- $pair
  d=$(differing "showcase_$1" "showcase_$2")
  # The tiles cover 13 cells of 1600 pixels each; a changed set changes most of them.
  [ "${d%.*}" -gt 10000 ] 2>/dev/null || qz_fail "tile sets $1 and $2 look alike ($d pixels differ)"
done
for menu in menu_scenario menu_select_level menu_end_of_level menu_in_game menu_credits menu_quit \
            menu_options menu_select_level_solved menu_game_over; do
  [ "$(colours "$menu")" -gt 100 ] || qz_fail "$menu: too few colours"
done

logo_shown() { [ "$(colours_in "$1" 290x110+255+230)" -gt 10 ]; }
presents_shown() { [ "$(colours_in "$1" 160x40+320+345)" -gt 1 ]; }
picture_shown() { [ "$(colours "$1")" -gt 500 ]; }
# Shots of the running intro until one shows what the check asks for (at most 30 s).
intro_shot() {  # NAME CHECK WHAT
  for _ in $(seq 150); do
    art_shot "$1"
    "$2" "$1" && return 0
    sleep 0.1
  done
  qz_fail "$1: $3"
}

write_config 1 0
qz_start
qz_await intro
# The logo fades in at once; PRESENTS follows it seconds later, then the picture.
intro_shot intro_1s logo_shown "no logo"
presents_shown intro_1s && qz_fail "intro, first shot with the logo: PRESENTS too early"
intro_shot intro_3s presents_shown "no PRESENTS"
intro_shot intro_6s picture_shown "no picture"
qz_key Escape
qz_await 'menu 1'
qz_drawn
art_shot after_intro
quit_game
[ "$(colours after_intro)" -gt 100 ] || qz_fail "after the intro: no main menu"
echo "art screens: ok"
