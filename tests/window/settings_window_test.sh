#!/usr/bin/env bash
# The settings file as a player meets it in the real window under Xvfb,
# driven with xdotool, without a window manager:
#  - Alt+Enter, quit, start again: the window comes back fullscreen;
#  - moved and resized, quit, start again: it comes back there, that size;
#  - a key bound in the file moves the menu's pointer;
#  - the screenshot key writes the picture as a 320 x 200 PNG in its own
#    palette, says where, and the game sees nothing of it (Space as the
#    screenshot key: the menu does not start a round);
#  - a file in a folder that cannot be written: the game plays, says once
#    that the window is not kept, and the file is as it was.
#
#   settings_window_test.sh VORK DATA X_PROBE
set -euo pipefail
VORK=$1
data=$2
X_PROBE=$3
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
here=$(dirname "$0")
# shellcheck source=x_session.sh
source "$here/x_session.sh"
trap 'chmod -R u+w "$x_dir" 2>/dev/null; x_session_end' EXIT
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$x_dir/config XDG_PICTURES_DIR=$x_dir/pictures
file=$XDG_CONFIG_HOME/vork/vork.ini

fail() {
    echo "FAILED: $*" >&2
    echo "--- stderr" >&2
    cat "$x_dir/stderr" >&2 || true
    echo "--- $file" >&2
    cat "$file" >&2 || true
    exit 1
}

# "X Y W H" of the game's window on the screen.
window_geometry() {
    xwininfo -id "$x_window" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
is_at() { [[ $(window_geometry) == "$*" ]]; }
expect_at() {
    x_wait_until is_at "$1" "$2" "$3" "$4" || fail "$5: the window is at $(window_geometry), not $1 $2 $3 $4"
}

start() {
    x_game_start --data "$data" "$@"
    x_game_window
    x_wait_for_screen menu || fail "the title menu"
}

# The quit path (a signal, as a closed session sends): exit 0, the window kept.
quit() {
    kill -TERM "$x_game_pid"
    x_game_wait
    [[ $x_game_status == 0 ]] || fail "$1: the game ended with $x_game_status"
}

has_line() { grep -qxF "$1" "$file"; }
pointer_moved() { [[ $("$X_PROBE" entry "$x_window") != 0 ]]; }

x_session_start

# --- Alt+Enter is kept at once and comes back the next time.
start
expect_at 160 152 960 720 "the first window"
xdotool key --window "$x_window" alt+Return
x_wait_until has_line "fullscreen = yes" || fail "Alt+Enter was not kept"
expect_at 0 0 1280 1024 "fullscreen"
grep -q "^# yes or no" "$file" || fail "the first file says nothing of what its settings are"
quit "fullscreen"
start
expect_at 0 0 1280 1024 "fullscreen again"
xdotool key --window "$x_window" alt+Return
x_wait_until has_line "fullscreen = no" || fail "the second Alt+Enter was not kept"
expect_at 160 152 960 720 "the window again"

# --- Moved and resized: it comes back there, and a comment of the player's stays.
xdotool windowmove --sync "$x_window" 100 80
xdotool windowsize --sync "$x_window" 800 600
expect_at 100 80 800 600 "moved and resized"
quit "moved"
has_line "window_position = 100,80" || fail "the place was not kept"
has_line "window_size = 800x600" || fail "the size was not kept"
printf '# my own note\ndown = J, KP2\n' >>"$file"
start
expect_at 100 80 800 600 "the window where it was left"

# --- A bound key moves the pointer.
x_press J
x_wait_until pointer_moved || fail "J, bound to down, did not move the pointer"
quit "bound"
grep -qxF "# my own note" "$file" || fail "the player's comment was lost"

# --- The screenshot key: a PNG, and nothing for the game.
# Space is fire's in the file the game wrote: the player gives fire another.
sed -i -e 's/^screenshot = F12$/screenshot = Space/' -e 's/^fire = Space$/fire = RCtrl/' "$file"
has_line "screenshot = Space" && has_line "fire = RCtrl" || fail "the file has no screenshot and fire lines"
start
x_press space
x_wait_until grep -q "screenshot saved as $XDG_PICTURES_DIR/vork/vork-.*\.png" "$x_dir/stderr" ||
    fail "no word of a screenshot"
shot=$(sed -n "s|^vork: screenshot saved as ||p" "$x_dir/stderr")
[[ -f $shot ]] || fail "no picture at $shot"
# The PNG's header: 320 x 200, 8 bits of a palette (colour type 3).
header=$(od -An -tx1 -j16 -N10 "$shot" | tr -d ' \n')
[[ $header == 00000140000000c80803 ]] || fail "the picture's header says $header"
# The keys after it reach the menu: Space, before them, did not start a round.
x_press KP_Down
x_wait_until pointer_moved || fail "Space, the screenshot key, reached the game"
quit "screenshot"
[[ ! -s $x_dir/stderr || $(grep -vc "screenshot saved" "$x_dir/stderr") == 0 ]] ||
    fail "the file with the screenshot key moved has a problem"

# --- A folder that cannot be written: said once, the file as it was.
before=$(cat "$file")
chmod a-w "$XDG_CONFIG_HOME/vork"
if ((EUID == 0)); then
    # Root writes into any folder: the game runs without that power.
    command -v setpriv >/dev/null || { echo "no setpriv to run the game without root's power"; exit 77; }
    printf '#!/bin/sh\nexec setpriv --bounding-set -dac_override,-dac_read_search "%s" "$@"\n' \
        "$VORK" >"$x_dir/vork-unprivileged"
    chmod +x "$x_dir/vork-unprivileged"
    VORK=$x_dir/vork-unprivileged
fi
start
xdotool key --window "$x_window" alt+Return
x_wait_until grep -q "window's settings are not kept" "$x_dir/stderr" || fail "no word of the file not written"
expect_at 0 0 1280 1024 "fullscreen in a locked folder"
xdotool key --window "$x_window" alt+Return
expect_at 100 80 800 600 "the window in a locked folder"
quit "locked"
[[ $(grep -c "not kept" "$x_dir/stderr") == 1 ]] || fail "not said once"
[[ $(cat "$file") == "$before" ]] || fail "the file changed"
chmod u+w "$XDG_CONFIG_HOME/vork"
echo "ok"
