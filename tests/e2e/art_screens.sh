#!/usr/bin/env bash
# Screenshots of the game's look on the real binary: the showcase cave in each of the three
# tile sets (played from a level list of its own in the scratch copy), the main menu with its
# backdrop, and the intro at 1, 3 and 6 seconds. Set QZ_SHOTS=dir to keep them.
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

# The showcase in tile set $1, as the only level of the easy pack.
use_showcase() {
  local level=data/level/showcase_$1.dat
  if [ "$1" -eq 0 ]; then
    cp "$qz_dir/data/level/showcase.dat" "$qz_dir/$level"
  else
    LC_ALL=C sed "s/^CRYSTALS/GRAPHIC $1\nCRYSTALS/" "$qz_dir/data/level/showcase.dat" > "$qz_dir/$level"
  fi
  printf '0 %s 0\nEND\n' "$level" > "$qz_dir/data/levels_easy.txt"
}

quit_game() {
  qz_key F10
  qz_wait_exit
  [ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
}

[ -f "$qz_dir/data/level/showcase.dat" ] || qz_fail "no showcase level in the game folder"

# A shot of the cave, taken again (with a frame between) until it shows the tiles.
cave_drawn() { [ "$(colours "$1")" -gt 200 ] && [ "$(colours_in "$1" 120x120+40+120)" -gt 20 ]; }

for set in 0 1 2; do
  use_showcase "$set"
  write_config 0 $((set == 1))
  qz_start_at_main_menu
  # The pointer starts in the middle of the window, over an item: hover PLAY, then rest
  # where no item of any menu lies.
  xdotool mousemove --window "$qz_window" 380 252
  qz_drawn
  xdotool mousemove --window "$qz_window" 795 595
  qz_drawn
  [ "$set" -eq 0 ] && art_shot main_menu
  qz_key Return; qz_await 'menu 5'    # PLAY
  qz_key Return; qz_await 'menu 15'   # the easy pack
  qz_key Return; qz_await "level data/level/showcase_$set.dat [0-9-]+"   # its only level
  for _ in $(seq 20); do
    qz_drawn
    art_shot "showcase_$set"
    cave_drawn "showcase_$set" && break
  done
  quit_game
  [ "$(colours "showcase_$set")" -gt 200 ] || qz_fail "showcase $set: too few colours for a cave"
  # The tile block at columns 1 to 3, rows 3 to 5, must be drawn.
  [ "$(colours_in "showcase_$set" 120x120+40+120)" -gt 20 ] || qz_fail "showcase $set: the tile block is missing"
done

[ "$(colours main_menu)" -gt 100 ] || qz_fail "main menu: too few colours"
# The title sits on the backdrop at (160, 77).
[ "$(colours_in main_menu 480x120+160+77)" -gt 20 ] || qz_fail "main menu: no title"
for pair in "0 1" "0 2" "1 2"; do
  set -- $pair
  d=$(differing "showcase_$1" "showcase_$2")
  # The tiles cover 13 cells of 1600 pixels each; a changed set changes most of them.
  [ "${d%.*}" -gt 10000 ] 2>/dev/null || qz_fail "tile sets $1 and $2 look alike ($d pixels differ)"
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
