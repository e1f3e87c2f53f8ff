#!/usr/bin/env bash
# The game's real window under Xvfb, driven with xdotool the way a player
# meets it, with a window manager or without one:
#  - the picture fills the window, 4:3 and centred;
#  - Alt+Enter only switches fullscreen: on the quit entry of the title menu
#    it does not end the game, and the picture fills the screen-sized window
#    and, after a second Alt+Enter, the window again;
#  - (with a window manager) the window keeps its minimum size, 320 x 240;
#  - a --scale too large for the screen is made to fit, and said so;
#  - a lost display connection (the window's connection killed, or the X
#    server gone) takes the quit path: the session report and exit code 0,
#    and nothing of the libraries' on standard error.
#
#   window_test.sh VORK DATA X_PROBE none|WM
set -euo pipefail
VORK=$1
data=$2
X_PROBE=$3
wm=$4
[[ $wm == none ]] && wm=
for tool in Xvfb xdotool xprop ${wm:+"$wm"}; do
    command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
here=$(dirname "$0")
# shellcheck source=x_session.sh
source "$here/x_session.sh"
trap x_session_end EXIT
export SDL_AUDIODRIVER=dummy

fail() {
    echo "FAILED: $*" >&2
    echo "--- stdout" >&2
    cat "$x_dir/stdout" >&2 || true
    echo "--- stderr" >&2
    cat "$x_dir/stderr" >&2 || true
    exit 1
}

# "W H X Y BW BH": the window's size and the box of its non-black pixels.
picture_box() { "$X_PROBE" box "$x_window"; }

# Whether the picture of a W x H window is the largest centred 4:3
# rectangle; if not, $fill_seen says what there is instead.
fills() {
    local w h x y bw bh pw ph
    read -r w h x y bw bh < <(picture_box) || { fill_seen="no picture"; return 1; }
    if [[ $w != "$1" || $h != "$2" ]]; then
        fill_seen="the window is $w x $h, not $1 x $2"
        return 1
    fi
    pw=$w ph=$h
    if ((w * 3 > h * 4)); then pw=$((h * 4 / 3)); else ph=$((w * 3 / 4)); fi
    # The title screen is dark at its very edges in places: allow a pixel.
    if ! ((bw >= pw - 2 && bw <= pw && bh >= ph - 2 && bh <= ph)); then
        fill_seen="the picture is $bw x $bh at $x,$y in $w x $h, not $pw x $ph"
        return 1
    fi
    if ! ((x >= (w - pw) / 2 && x <= (w - pw) / 2 + 1 && y >= (h - ph) / 2 && y <= (h - ph) / 2 + 1)); then
        fill_seen="the picture is at $x,$y, not centred in $w x $h"
        return 1
    fi
}

# Waits until the window is W x H and the picture fills it.
expect_fill() {
    x_wait_until fills "$1" "$2" && return 0
    kill -0 "$x_game_pid" 2>/dev/null || fail "$3: the game ended"
    fail "$3: $fill_seen"
}

# Whether the window's size is no longer W x H.
sized_other_than() {
    local w h
    read -r w h _ < <(picture_box) && [[ "$w $h" != "$1 $2" ]]
}

# The title menu still takes keys, so an Enter that came with Alt did not
# choose the quit entry the pointer is on: the pointer goes up to the first
# entry and back (to the ends, where a tap that moved it twice stops).
expect_menu_goes_on() {
    [[ $("$X_PROBE" entry "$x_window") == 3 ]] || fail "$1 moved the pointer off the quit entry"
    x_menu_to 0 || fail "$1: the menu no longer takes keys"
    x_menu_to 3 || fail "$1: the menu no longer takes keys"
    kill -0 "$x_game_pid" 2>/dev/null || fail "$1 ended the game"
}

report_ends_run() {  # the quit path: the session report, then the closing notice
    x_game_wait
    [[ $x_game_status == 0 ]] || fail "$1: the game ended with $x_game_status"
    grep -q "highest score" "$x_dir/stdout" || fail "$1: no session report"
    grep -q "README.EXE" "$x_dir/stdout" || fail "$1: no closing notice"
    [[ ! -s $x_dir/stderr ]] || fail "$1: something on standard error"
}

# --- The default window: Alt+Enter, the minimum size, the window killed.
x_session_start "$wm"
x_game_start --data "$data"
x_game_window
xdotool windowfocus "$x_window" 2>/dev/null || true
x_wait_for_screen menu || fail "the splash, then the title menu"
expect_fill 960 720 "the window"

x_menu_to 3 # the quit entry, where an Enter would end the game
xdotool key --window "$x_window" alt+Return
expect_fill 1280 1024 "fullscreen"
expect_menu_goes_on "Alt+Enter on the quit entry"
xdotool key --window "$x_window" alt+Return
expect_fill 960 720 "the window after fullscreen"
expect_menu_goes_on "the second Alt+Enter"

if [[ -n $wm ]]; then
    # The window manager answers the request with another size: the smallest
    # the window allows.
    xdotool windowsize "$x_window" 100 100
    x_wait_until sized_other_than 960 720 || fail "the window manager did not answer the new size"
    read -r w h _ < <(picture_box)
    ((w >= 320 && h >= 240)) || fail "the window shrank to $w x $h, below 320 x 240"
fi

xdotool windowkill "$x_window"
report_ends_run "the window's connection killed"
x_session_end
x_dir=$(mktemp -d)

# --- A scale larger than the screen; the X server going away.
x_session_start "$wm"
x_game_start --data "$data" --scale 9
x_game_window
# A window manager's frame needs room too: 4 x 320 fills the width exactly.
fit=4 size="1280 960"
[[ -n $wm ]] && fit=3 size="960 720"
x_wait_until grep -q "does not fit the screen's usable area (1280 x 1024): using --scale $fit" \
    "$x_dir/stderr" || fail "no word of the scale made smaller"
: >"$x_dir/stderr"
# The window's place on the screen: "X Y W H".
window_geometry() {
    xwininfo -id "$x_window" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
# Of the right size, with room above for a title bar, and all of it on the
# screen, once the window manager (if any) has placed it.
placed() {
    local x y w h
    read -r x y w h < <(window_geometry)
    [[ "$w $h" == "$size" ]] && ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024)) &&
        { [[ -z $wm ]] || ((y >= 16)); }
}
x_wait_until placed || fail "the window at $(window_geometry | awk '{ print $1 "," $2 ", " $3 " x " $4 }'): not $fit x (320 x 240), on the screen${wm:+, with room for the title bar}"
x_wait_for_screen menu || fail "the title menu at --scale $fit"
kill "$x_xvfb_pid"
wait "$x_xvfb_pid" 2>/dev/null || true
x_xvfb_pid=
report_ends_run "the X server gone"
echo "ok"
