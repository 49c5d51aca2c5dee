#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Nothing made in the editor is lost: with unsaved changes F10, a termination signal (also
# during a test-play) and the window's close button each ask first; every change is kept
# in an autosave, which a game killed with -9 offers back on its next start.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.bash" "$1"

at_cell() { qz_pointer $(($1 * 40 + 20)) $(($2 * 40 + 20)); }
click_cell() { qz_click $(($1 * 40 + 20)) $(($2 * 40 + 20)); qz_drawn; }
open_editor() {
  qz_start_at_main_menu
  xdotool mousemove --window "$qz_window" 420 382; qz_drawn   # over EDITOR, the fifth item
  qz_key Return
  qz_await 'editor-page mycaves'
}
alive() { kill -0 "$qz_game" 2>/dev/null && qz_sync; }
cave=$qz_dir/data/level/custom/cave01.dat
autosave=$qz_dir/data/level/custom/autosave.txt

open_editor
qz_key n
qz_await 'editor-page draw'
click_cell 3 3
qz_await 'autosaved data/level/custom/cave01.dat'
qz_key c; qz_drawn; qz_shot findings; qz_key c   # a new cave has no start yet: one finding
qz_key F10
qz_await 'editor-unsaved quit'
alive || qz_fail "F10 left the editor with unsaved changes"

click_cell 4 3
qz_await 'autosaved data/level/custom/cave01.dat'
qz_key t
qz_await 'test-play start'
kill -TERM "$qz_game"
qz_await 'test-play left'
qz_await 'editor-unsaved quit'
alive || qz_fail "SIGTERM during a test-play left the editor with unsaved changes"

click_cell 5 3
qz_await 'autosaved data/level/custom/cave01.dat'
grep -q '^QZAUTOSAVE data/level/custom/cave01.dat$' "$autosave" || qz_fail "the autosave does not name its cave"
grep -q '^X  ---' "$autosave" || qz_fail "the autosave lacks the painted cells: $(sed -n 5p "$autosave")"
grep -q "^X  -" "$cave" && qz_fail "the cave file changed without a save"
kill -9 "$qz_game"; wait "$qz_game" 2>/dev/null; qz_game=

# After the kill: the autosave is offered, restored and saved.
open_editor
qz_await 'editor-page restore data/level/custom/cave01.dat'
qz_drawn; qz_shot restore_offer
qz_key r
qz_await 'editor-page draw'
qz_key ctrl+s
qz_await 'cave-saved data/level/custom/cave01.dat'
[ "$(sed -n 5p "$cave")" = "X  ---             X" ] || qz_fail "the restored cave reads '$(sed -n 5p "$cave")'"
[ -e "$autosave" ] && qz_fail "the autosave stays after the save"

# The close button asks too; asked again, the game ends and the autosave is kept.
click_cell 6 3
qz_await 'autosaved data/level/custom/cave01.dat'
python3 "$here/wm_delete.py" "$qz_window" || qz_fail "the close request could not be sent"
qz_await 'editor-unsaved quit'
alive || qz_fail "the close button left the editor with unsaved changes"
python3 "$here/wm_delete.py" "$qz_window" || qz_fail "the close request could not be sent"
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
[ -e "$autosave" ] || qz_fail "the autosave went with a quit that gave up the changes"
echo "editor unsaved: ok (F10, SIGTERM in a test-play and the close button asked; kill -9 restored)"
