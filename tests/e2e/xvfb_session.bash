# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts (sourced, not run): a private X display, a scratch copy
# of the game folder, and helpers to start the game, press keys and take screenshots.
# Usage: source xvfb_session.bash GAME_DIR; then qz_start, qz_key KEY..., qz_click X Y,
# qz_shot NAME, qz_wait_exit.
# Steps wait for the state they expect, never for a fixed time: the game runs with
# QZ_TEST_EVENTS=1 and prints "qz-event: WHAT ARGS" lines (menu ID, select ID ITEM,
# choose ID ITEM, escape ID, level FILE STATUS, solved INDEX, dead INDEX, volume N, video,
# intro, quit, key SYM down|up, button N down|up, focus 0|1, frame N, notice TEXT,
# opener PID PATH, opener ended PID);
# qz_wait_event REGEX [TIMEOUT_S] waits for the next such line.

qz_game_src=$1
qz_tmp=$(mktemp -d "${TMPDIR:-/tmp}/qz_e2e.XXXXXX")
qz_dir=$qz_tmp/game
qz_log=$qz_tmp/stdout.txt
qz_err=$qz_tmp/stderr.txt
qz_shots=${QZ_SHOTS:-$qz_tmp/shots}
mkdir -p "$qz_shots"
cp -r "$qz_game_src" "$qz_dir"
rm -f "$qz_dir/game.cfg"

# Sound goes nowhere: the machine may have no sound card.
cat > "$qz_tmp/alsoft.conf" <<CONF
[general]
drivers=null
CONF
export ALSOFT_CONF=$qz_tmp/alsoft.conf
export SDL_AUDIODRIVER=dummy
# A real window or nothing: never let SDL fall back to drawing off screen.
export SDL_VIDEODRIVER=x11
export QZ_TEST_EVENTS=1

# Each session takes a display number of its own: a lock held for the whole script (so
# sessions running at the same time never share one) and no X server already there.
qz_take_display() {
  for n in $(seq 100 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    exec {qz_lock_fd}>"/tmp/qz_display_$n.lock"
    if flock -n "$qz_lock_fd"; then qz_display_number=$n; return 0; fi
    exec {qz_lock_fd}>&-
  done
  return 1
}
qz_start_xvfb() {
  qz_take_display || return 1
  export DISPLAY=:$qz_display_number
  Xvfb "$DISPLAY" -screen 0 "${QZ_SCREEN:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
  qz_xvfb=$!
  for _ in $(seq 100); do
    kill -0 "$qz_xvfb" 2>/dev/null || return 1
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
for attempt in 1 2 3; do
  qz_start_xvfb && break
  kill -9 "$qz_xvfb" 2>/dev/null; wait "$qz_xvfb" 2>/dev/null
  [ -n "${qz_lock_fd:-}" ] && exec {qz_lock_fd}>&-
  [ "$attempt" -eq 3 ] && { echo "FAIL: no X display could be started"; exit 1; }
done

# A game still running at the end is asked to end, and killed if it will not.
qz_stop_game() {
  [ -n "${qz_game:-}" ] || return 0
  kill -TERM "$qz_game" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$qz_game" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$qz_game" 2>/dev/null
  qz_game=
}
qz_cleanup() {
  qz_stop_game
  kill "$qz_xvfb" 2>/dev/null
  wait 2>/dev/null
  [ -z "${QZ_KEEP:-}" ] && rm -rf "$qz_tmp"
}
trap qz_cleanup EXIT

qz_fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$qz_log"; echo "--- stderr"; cat "$qz_err"; exit 1; }

# True when the game's output names a file it could not find or write. The sound libraries'
# own complaints about a machine without a sound card are not the game's.
# A first start has no game.cfg yet: the line that says so is no missing file.
qz_reported_missing_file() {
  cat "$qz_log" "$qz_err" | grep -v '^ALSA lib ' | grep -vx 'I cannot read game.cfg' | grep -qi 'error\|no such file\|cannot\|could not'
}

# The game's output is read by four readers, each with a file descriptor of its own on the
# log (no process started per look, so the answer to a key comes within milliseconds):
# events for qz_wait_event, frame answers for qz_sync, polled keys for qz_key, mouse
# buttons for qz_click.
qz_event=
qz_open_readers() {
  local v
  for v in qz_event_fd qz_frame_fd qz_key_fd qz_button_fd; do
    [ -n "${!v:-}" ] && eval "exec {$v}<&-"
    eval "exec {$v}<\"\$qz_log\""
  done
  qz_event_rest= qz_frame_rest= qz_key_rest= qz_button_rest=
}

# Reads the lines READER has not read yet until one, after "qz-event: ", matches the extended
# REGEX whole; sets qz_event to that text. Returns 1 after TIMEOUT_S seconds, or at once
# when the game has ended without printing it.
qz_find_event() {  # READER REGEX TIMEOUT_S
  local -n fd=qz_$1_fd rest=qz_$1_rest
  local pattern="^qz-event: ($2)\$" timeout=$3 line start=$SECONDS ended=0
  while :; do
    while IFS= read -r -u "$fd" line; do
      line=$rest$line
      rest=
      [[ $line =~ $pattern ]] && { qz_event=${line#qz-event: }; return 0; }
    done
    rest+=$line  # the start of a line still being written
    [ "$ended" -eq 1 ] && return 1
    # One more look after the game ended: its last lines may have landed just now.
    [ -n "${qz_game:-}" ] && kill -0 "$qz_game" 2>/dev/null || ended=1
    [ $((SECONDS - start)) -ge "$timeout" ] && return 1
    sleep 0.01
  done
}
# Waits for the next event after the last one waited for that matches REGEX (an extended
# regular expression for the text after "qz-event: ", matched whole); sets qz_event.
# Returns 1 after TIMEOUT_S seconds (default 30) or when the game ended without it.
qz_wait_event() { qz_find_event event "$1" "${2:-30}"; }
# The same, failing the test when the event does not come.
qz_await() { qz_wait_event "$@" || qz_fail "waited in vain for the event '$1'"; }

# Asks the game for a "frame N" line and waits for it: when it comes, the game has polled
# its input after everything sent before. Events printed meanwhile stay for qz_wait_event.
qz_sync() {
  [ -n "${qz_game:-}" ] && kill -USR1 "$qz_game" 2>/dev/null || return 1
  qz_find_event frame 'frame [0-9]+' "${1:-30}"
}

# Waits until a whole frame begun after the last event has been drawn (an event may come
# from the middle of a frame that drew the screen before it).
qz_drawn() { qz_sync && qz_sync; }

# Starts the game in the scratch folder and waits for its window and its video mode. A game
# that finds no display (seen now and then on a loaded machine, with the server up a moment
# before) is started again on a fresh server, at most twice.
qz_start() {
  # Xvfb keeps its pointer at the centre of the screen, over the middle of the game's window,
  # and the game sees it arrive there: a menu item under it is hovered from the start.
  # The caption carries the version, asked of the program itself rather than written here.
  local caption; caption="Quarzel $(cd "$qz_dir" && ./quarzel --version | cut -d' ' -f2)"
  for attempt in 1 2 3; do
    : >"$qz_log"
    qz_open_readers
    (cd "$qz_dir" && exec ./quarzel >>"$qz_log" 2>"$qz_err") &
    qz_game=$!
    qz_window=
    if qz_wait_event video 60; then
      for _ in $(seq 100); do
        qz_window=$(xdotool search --name "^$caption" 2>/dev/null | head -n 1)
        [ -n "$qz_window" ] && break
        kill -0 "$qz_game" 2>/dev/null || break
        sleep 0.1
      done
    fi
    [ -n "$qz_window" ] && return 0
    kill -9 "$qz_game" 2>/dev/null; wait "$qz_game" 2>/dev/null; qz_game=
    echo "attempt $attempt: no window on $DISPLAY (server $(kill -0 "$qz_xvfb" 2>/dev/null && echo up || echo gone)): $(tail -n 1 "$qz_log")"
    kill "$qz_xvfb" 2>/dev/null; wait "$qz_xvfb" 2>/dev/null
    qz_start_xvfb || qz_fail "no X display could be started again"
  done
  qz_fail "no window captioned '$caption'"
}

# Starts the game and waits until the main menu is open and drawn.
qz_start_at_main_menu() {
  qz_start
  qz_await 'menu 1'
  qz_drawn || qz_fail "the game stopped answering"
}

qz_focus() { timeout 5 xdotool windowfocus --sync "$qz_window" 2>/dev/null || xdotool windowfocus "$qz_window"; }

# Presses keys (xdotool names, combinations such as ctrl+n too) one after another in the
# game's window, each a quick tap: the game holds a tap inside one poll for the frame after
# it, so a tap counts once however slow the frames are (a held key would repeat in menus
# after 160 ms). Each tap has been polled down and up, and a frame has run since, before
# the next one.
qz_key() {
  local k parts n
  for k in "$@"; do
    qz_focus
    parts=${k//[^+]/}
    n=$((${#parts} + 1))
    xdotool key --delay 0 "$k"
    for _ in $(seq "$n"); do qz_find_event key 'key [0-9]+ down' 30 || break; done
    for _ in $(seq "$n"); do qz_find_event key 'key [0-9]+ up' 30 || break; done
    qz_sync
  done
}

# The left button pressed where the pointer is, until the game has seen it down. SDL takes
# a press that it reads within 10 ms of the window's keyboard focus for the click that
# focused the window and drops it; a game that was busy reads both in one poll, however far
# apart they came. A press the game's next two polls did not see was such a one: it is let
# go and pressed again.
qz_mousedown() {
  local attempt
  qz_find_event button 'none' 0  # what earlier clicks left unread
  for attempt in 1 2 3; do
    xdotool mousedown 1
    qz_drawn || return 1
    qz_find_event button 'button 1 down' 0 && return 0
    xdotool mouseup 1
    qz_sync || return 1
    qz_find_event button 'none' 0
  done
  qz_fail "the game never saw the left button go down"
}
# Lets the left button go, and waits until the game has seen it up and polled once more.
qz_mouseup() {
  xdotool mouseup 1
  if ! qz_find_event button 'button 1 up' 30; then
    [ -n "${qz_game:-}" ] && kill -0 "$qz_game" 2>/dev/null && qz_fail "the game never saw the left button go up"
    return 0  # the click ended the game
  fi
  qz_sync
}
# The pointer to (X, Y) in the window, seen by the game (a menu selects what it moves onto).
qz_pointer() { xdotool mousemove --window "$qz_window" "$1" "$2"; qz_sync; }
# A click at (X, Y) in the window: moved there, pressed and let go, each step seen by the game.
qz_click() {
  qz_pointer "$1" "$2"
  qz_mousedown
  qz_mouseup
}

# The game window alone (the screen is larger than the window, which sits centred on it).
qz_shot() { timeout 20 import -window "${qz_window:-root}" "$qz_shots/$1.png"; }

# Waits for the game to end; sets qz_status.
qz_wait_exit() {
  for _ in $(seq 300); do kill -0 "$qz_game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$qz_game" 2>/dev/null && qz_fail "the game did not quit"
  wait "$qz_game"; qz_status=$?
  qz_game=
}

# From the main menu into the first level of the easy pack, past its help, drawn.
qz_play_first_easy_level() {
  xdotool mousemove --window "$qz_window" 400 252   # rests on PLAY
  qz_drawn
  local first
  first=$(head -n 1 "$qz_dir/data/levels_easy.txt" | cut -d' ' -f2)
  qz_key Return; qz_await 'menu 5'                  # PLAY
  qz_key Return; qz_await 'menu 15'                 # EASY
  qz_key Return; qz_await "level $first [0-9-]+"    # the first level
  if grep -q '^HELP' "$qz_dir/$first"; then
    qz_await 'menu 18'
    qz_key Return; qz_await 'choose 18 [0-9]+'      # past its help
  fi
  qz_drawn
}

# From the cave through the game menu to the main menu and out, checking the game ended in order.
qz_leave_cave_and_quit() {
  qz_key Escape; qz_await 'menu 7'
  qz_key Down Down Down Down Return; qz_await 'choose 7 5'   # LEAVE GAME
  qz_await 'menu 1'
  qz_key Up Return; qz_await 'menu 2'                       # QUIT
  qz_key Down Return                                        # YES
  qz_wait_exit
  [ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
  [ "$(tail -n 1 "$qz_log")" = "Quiting...." ] || qz_fail "the game did not shut down in order"
}
