#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a player gets it: built from the build folder, checked by lintian,
# desktop-file-validate and appstreamcli, unpacked into a scratch root, and started from
# another folder with a scratch home. The installed game reaches the main menu, a level is
# saved and solved, and the settings, the solved mark and the saved game land in the home's
# XDG folders while the installed data folder stays as shipped. The package is installed
# by dpkg into the scratch root with a database of its own, so after the game has been
# played (as root where the tests run as root) `dpkg --verify` finds every file as shipped.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1/.." && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/qz_package.XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

deb=$(bash "$source/tools/package.sh" "$build" "$work/pkg") || fail "no package made"
lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt"; fail "lintian"; }
grep '^[EW]:' "$work/lintian.txt" && echo "(lintian's remarks above)"

root=$work/root
admin=$work/dpkg
mkdir -p "$root" "$admin/updates" "$admin/info"
: >"$admin/status"
dpkg_here() { dpkg --instdir="$root" --admindir="$admin" --force-not-root --force-depends --force-script-chrootless "$@"; }
dpkg_here --install "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --install"; }
data=$root/usr/share/games/quarzel
for f in usr/games/quarzel usr/games/quarzel-tool usr/share/games/quarzel/game.dat usr/share/games/quarzel/data/levels_easy.txt \
  usr/share/man/man6/quarzel.6.gz usr/share/man/man6/quarzel-tool.6.gz usr/share/applications/quarzel.desktop \
  usr/share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/quarzel.png; do
  [ -f "$root/$f" ] || fail "the package has no $f"
done
desktop-file-validate "$root/usr/share/applications/quarzel.desktop" || fail "desktop-file-validate"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"

# The installed data folder is read-only and must stay byte for byte as shipped.
(cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/data.before"
chmod -R a-w "$data"

export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME" "$work/elsewhere"
config=$HOME/.config/quarzel
saved=$HOME/.local/share/quarzel/data

# The session starts ./quarzel in its folder: there, a link to the installed program,
# which finds its data from where it really lies.
source "$here/xvfb_session.bash" "$work/elsewhere"
ln -s "$root/usr/games/quarzel" "$qz_dir/quarzel"
trap 'qz_cleanup; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
qz_colours() { convert "$qz_shots/$1.png" -format %k info:; }
# Presses keys, waits for the event that shows the game took them, and for a frame drawn after it.
step() {  # EVENT KEY...
  local event=$1; shift
  qz_key "$@"
  qz_await "$event"
  qz_drawn || qz_fail "the game stopped answering after $*"
}
# A player file appears once the game has written it; the write ends before the game's next frame.
written() { qz_drawn; [ -s "$1" ] || qz_fail "$2"; }

qz_start_at_main_menu
xdotool mousemove --window "$qz_window" 400 252   # PLAY under the pointer
qz_drawn
qz_shot main-menu
[ "$(qz_colours main-menu)" -gt 8 ] || qz_fail "main menu: the screen is nearly blank"
step 'menu 5' Return                              # PLAY
step 'menu 15' Return                             # EASY
step 'level data/level/[^ ]+ .*' Return          # the first level: its help, if it has one, opens with it
grep -qx 'qz-event: menu 18' "$qz_log" && step 'choose 18 [0-9]+' Return
qz_shot cave
qz_key ctrl+s
written "$saved/save.dat" "Ctrl+S wrote no saved game in $saved"
step 'menu 8' ctrl+n                              # solved: the end-of-level menu
qz_shot level-solved
qz_key Return                                     # on to the next level, which marks this one
written "$saved/levels_easy.txt" "no level list in $saved"
[ "$(head -n 1 "$saved/levels_easy.txt" | cut -d' ' -f1)" != 0 ] || qz_fail "no solved mark in $saved/levels_easy.txt"
qz_key F10
qz_wait_exit
[ "$qz_status" -eq 0 ] || qz_fail "exit status $qz_status"
[ -s "$config/game.cfg" ] || qz_fail "no game.cfg in $config"
qz_reported_missing_file && qz_fail "a file was missing or could not be written"
(cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/data.after"
cmp -s "$work/data.before" "$work/data.after" || qz_fail "the installed data folder changed"
[ -z "$(ls -A "$qz_dir" | grep -v '^quarzel$')" ] || qz_fail "the game wrote into the folder it was started from: $(ls "$qz_dir")"
chmod -R u+w "$data"
verify=$(dpkg_here --verify quarzel 2>&1) || qz_fail "dpkg --verify failed: $verify"
[ -z "$verify" ] || qz_fail "dpkg --verify after playing: $verify"
echo "installed package: ok ($(basename "$deb"), $(grep -c '^W:' "$work/lintian.txt") lintian warnings)"
