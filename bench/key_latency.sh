#!/usr/bin/env bash
# From key to picture: how long after a key press the game's window shows
# its effect, on a virtual X display (Xvfb). In the title menu, keypad 2 and
# 8 are pressed in turn (each held until the pointer has moved); each press
# is timed from the moment it is sent to the X server to the first change of
# the window's pixels in the pointer's column, looked at as fast as the
# server answers (about every millisecond).
#
#   bench/key_latency.sh PATH/TO/vork PATH/TO/x_probe [PRESSES] [-- VORK OPTIONS...]
#
# The options name the data folder (--data DIR): its title picture tells
# when the menu is up.
# Prints one line: the presses' minimum, median and maximum in ms. A menu pass
# lasts 1/70 s and the pointer moves at the first pass that finds the key
# down, so up to 14.3 ms of each figure is the game's own wait.
set -euo pipefail

if [[ $# -lt 2 || ! -x $1 || ! -x $2 ]]; then
    echo "usage: $0 PATH/TO/vork PATH/TO/x_probe [PRESSES] [-- VORK OPTIONS...]" >&2
    exit 2
fi
VORK=$1
X_PROBE=$2
shift 2
presses=40
if [[ $# -gt 0 && $1 != -- ]]; then
    presses=$1
    shift
fi
[[ ${1:-} == -- ]] && shift

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
# shellcheck source=../tests/window/x_session.sh
source "$(dirname "$0")/../tests/window/x_session.sh"
trap x_session_end EXIT
x_session_start
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

x_game_start "$@"
x_game_window
xdotool windowfocus "$x_window" 2>/dev/null || true
x_wait_for_screen menu # after the splash, and the title's dissolve

# The pointer's column of the 4:3 picture (x 113 to 119 of 320), whole height.
read -r width height _ < <("$X_PROBE" box "$x_window")
pw=$width
((width * 3 > height * 4)) && pw=$((height * 4 / 3))
left=$(((width - pw) / 2 + 112 * pw / 320))
"$X_PROBE" latency "$x_window" "$presses" "$left" 0 $((9 * pw / 320)) "$height" >"$x_dir/ms" || {
    echo "$0: the pointer did not move on some presses" >&2
    exit 1
}
sort -n "$x_dir/ms" | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "key to picture, %d presses: min %.1f ms, median %.1f ms, max %.1f ms\n", NR, v[1], m, v[NR]
}'
