# Shared by the end-to-end scripts (sourced, not run): a private X display, a scratch copy
# of the game folder, and helpers to start the game, press keys and take screenshots.
# Usage: source xvfb_session.bash GAME_DIR; then qz_start, qz_key KEY..., qz_shot NAME, qz_wait_exit.

qz_game_src=$1
qz_tmp=$(mktemp -d /tmp/qz_e2e.XXXXXX)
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

# Starts the game in the scratch folder and waits for its window. A game that finds no
# display (seen now and then on a loaded machine, with the server up a moment before) is
# started again on a fresh server, at most twice.
qz_start() {
  # Xvfb keeps its pointer at the centre of the screen, over the middle of the game's window,
  # and the game sees it arrive there: a menu item under it is hovered from the start.
  for attempt in 1 2 3; do
    (cd "$qz_dir" && exec ./quarzel >"$qz_log" 2>"$qz_err") &
    qz_game=$!
    qz_window=
    for _ in $(seq 100); do
      qz_window=$(xdotool search --name "Quarzel 1.8" 2>/dev/null | head -n 1)
      [ -n "$qz_window" ] && break
      kill -0 "$qz_game" 2>/dev/null || break
      sleep 0.1
    done
    if [ -n "$qz_window" ]; then sleep 0.5; return 0; fi
    kill -9 "$qz_game" 2>/dev/null; wait "$qz_game" 2>/dev/null; qz_game=
    echo "attempt $attempt: no window on $DISPLAY (server $(kill -0 "$qz_xvfb" 2>/dev/null && echo up || echo gone)): $(tail -n 1 "$qz_log")"
    kill "$qz_xvfb" 2>/dev/null; wait "$qz_xvfb" 2>/dev/null
    qz_start_xvfb || qz_fail "no X display could be started again"
  done
  qz_fail "no window captioned 'Quarzel 1.8'"
}

# Presses keys one after another in the game's window.
qz_key() {
  for k in "$@"; do
    timeout 5 xdotool windowfocus --sync "$qz_window" 2>/dev/null || xdotool windowfocus "$qz_window"
    xdotool keydown "$k"; sleep 0.12; xdotool keyup "$k"; sleep 0.25
  done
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
