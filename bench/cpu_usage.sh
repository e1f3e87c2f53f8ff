#!/usr/bin/env bash
# CPU use of the windowed game on each of its screens, as a percentage of one
# core, on a virtual X display (Xvfb): the title menu, an information screen,
# a round, the joystick recalibration wait and the round-over screen; and how
# often the game thread wakes up on each.
#
#   bench/cpu_usage.sh PATH/TO/vork PATH/TO/x_probe [SECONDS] [-- VORK OPTIONS...]
#
# Builds nothing. Needs Xvfb and xdotool (they press the keys that lead from
# screen to screen) and the window probe (tools/x_probe/x_probe.cpp), which
# finds the menu's pointer and tells each screen by the pictures of the data
# folder the options name (--data DIR). SDL_AUDIODRIVER defaults to "dummy", so the
# figures do not depend on a sound card; set it to measure with a real
# device. CPU time is the scheduler's run time of each thread
# (/proc/<pid>/task/*/schedstat), summed over all of the game's threads;
# wake-ups are the game thread's voluntary context switches. The round-over screen lasts about six seconds, so it is measured
# over at most five.
set -euo pipefail

if [[ $# -lt 2 || ! -x $1 || ! -x $2 ]]; then
    echo "usage: $0 PATH/TO/vork PATH/TO/x_probe [SECONDS] [-- VORK OPTIONS...]" >&2
    exit 2
fi
VORK=$1
X_PROBE=$2
shift 2
seconds=10
if [[ $# -gt 0 && $1 != -- ]]; then
    seconds=$1
    shift
fi
[[ ${1:-} == -- ]] && shift
game_args=("$@")

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
# shellcheck source=../tests/window/x_session.sh
source "$(dirname "$0")/../tests/window/x_session.sh"
trap x_session_end EXIT
x_session_start
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Time on a CPU so far, in ns, from the scheduler's own count (exact, unlike
# the tick-sampled utime + stime): of every thread of the game, or with an
# argument of its main thread only (the game's own thread; the rest are
# SDL's and the graphics driver's).
cpu_ns() {
    local total=0 run file
    if [[ $# -gt 0 ]]; then
        read -r run _ <"/proc/$x_game_pid/task/$x_game_pid/schedstat"
        echo "$run"
        return
    fi
    for file in /proc/"$x_game_pid"/task/*/schedstat; do
        read -r run _ <"$file" 2>/dev/null || continue
        total=$((total + run))
    done
    echo "$total"
}

now_ns() { date +%s%N; }

# Prints the CPU use over the next $2 seconds (default $seconds).
measure() {
    local label=$1 span=${2:-$seconds} c0 c1 m0 m1 w0 w1 t0 t1
    kill -0 "$x_game_pid" 2>/dev/null || { echo "$0: the game ended early" >&2; exit 1; }
    c0=$(cpu_ns)
    m0=$(cpu_ns main)
    w0=$(x_game_wakeups)
    t0=$(now_ns)
    sleep "$span"
    c1=$(cpu_ns)
    m1=$(cpu_ns main)
    w1=$(x_game_wakeups)
    t1=$(now_ns)
    awk -v label="$label" -v c=$((c1 - c0)) -v m=$((m1 - m0)) -v w=$((w1 - w0)) \
        -v ns=$((t1 - t0)) 'BEGIN {
            s = ns / 1e9
            printf "%-20s %6.2f %% of one core over %.1f s (game thread %.2f %%, %.0f wake-ups/s)\n",
                label, 100 * c / ns, s, 100 * m / ns, w / s
        }'
}

x_game_start "${game_args[@]}"
x_game_window
xdotool windowfocus "$x_window" 2>/dev/null || true

# Splash (about 6.5 s with its dissolves and pause), then the title dissolves
# in over about a second; the menu is idle from then on.
x_wait_for_screen menu
measure "title menu"

x_menu_to 1
x_press Return
x_wait_for_screen info-a
measure "information screen"

# Space leaves it, and the menu that comes back starts a round at once.
x_press space
x_wait_for_screen round # after the level banner
(
    # Keep the round busy: steer and fire now and then.
    while kill -0 "$x_game_pid" 2>/dev/null; do
        x_press KP_Left
        x_press space
        sleep 0.7
        x_press KP_Right
        sleep 0.7
    done
) &
keys_pid=$!
measure "round"
kill "$keys_pid" 2>/dev/null || true
wait "$keys_pid" 2>/dev/null || true
sleep 0.3

x_press c
sleep 0.5
measure "recalibration wait"
x_press space
sleep 0.5

x_press Escape
x_wait_for_screen round-over
sleep 0.5 # most of the round-over effect, as the figures in bench/README.md leave out
measure "round-over screen" $((seconds < 5 ? seconds : 5))
