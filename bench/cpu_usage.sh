#!/usr/bin/env bash
# CPU use of the game while it sits in the title menu and while a round runs,
# as a percentage of one core, on a virtual X display (Xvfb).
#
#   bench/cpu_usage.sh PATH/TO/vork [SECONDS] [-- VORK OPTIONS...]
#
# Builds nothing. Needs Xvfb; the round figure also needs xdotool to press the
# keys (without it only the menu figure is printed). SDL_AUDIODRIVER defaults
# to "dummy", so the figures do not depend on a sound card; set it to measure
# with a real device. CPU time is utime + stime from /proc/<pid>/stat, summed
# over all of the game's threads.
set -euo pipefail

if [[ $# -lt 1 || ! -x $1 ]]; then
    echo "usage: $0 PATH/TO/vork [SECONDS] [-- VORK OPTIONS...]" >&2
    exit 2
fi
game=$1
shift
seconds=10
if [[ $# -gt 0 && $1 != -- ]]; then
    seconds=$1
    shift
fi
[[ ${1:-} == -- ]] && shift
game_args=("$@")

command -v Xvfb >/dev/null || { echo "$0: Xvfb is not installed" >&2; exit 2; }
have_xdotool=1
command -v xdotool >/dev/null || have_xdotool=0

clk_tck=$(getconf CLK_TCK)
workdir=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the pipe.
mkfifo "$workdir/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$workdir/displayfd" \
    >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display_number <"$workdir/displayfd" || {
    echo "$0: Xvfb did not start" >&2
    exit 1
}
export DISPLAY=:$display_number
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# utime + stime so far, in clock ticks: of the whole process, or with an
# argument of its main thread (the game's own thread; the rest are SDL's and
# the graphics driver's: on Xvfb that is Mesa's software rasteriser).
cpu_ticks() {
    local stat file=/proc/$game_pid/stat
    [[ $# -gt 0 ]] && file=/proc/$game_pid/task/$game_pid/stat
    stat=$(<"$file")
    stat=${stat##*) }  # the name in parentheses may hold spaces
    read -r -a fields <<<"$stat"
    # After the name: state is field 3, utime field 14, stime field 15.
    echo $((fields[11] + fields[12]))
}

now_ns() { date +%s%N; }

# Prints the CPU use over the next $seconds seconds.
measure() {
    local label=$1 c0 c1 m0 m1 t0 t1
    c0=$(cpu_ticks)
    m0=$(cpu_ticks main)
    t0=$(now_ns)
    sleep "$seconds"
    c1=$(cpu_ticks)
    m1=$(cpu_ticks main)
    t1=$(now_ns)
    awk -v label="$label" -v c=$((c1 - c0)) -v m=$((m1 - m0)) -v hz="$clk_tck" \
        -v ns=$((t1 - t0)) 'BEGIN {
            s = ns / 1e9
            printf "%-12s %6.1f %% of one core over %.1f s (game thread %.1f %%)\n",
                label, 100 * c / hz / s, s, 100 * m / hz / s
        }'
}

"$game" "${game_args[@]}" >"$workdir/stdout" 2>"$workdir/stderr" &
game_pid=$!

window=
if [[ $have_xdotool == 1 ]]; then
    for _ in $(seq 50); do
        window=$(xdotool search --name '^VORK$' 2>/dev/null | head -n1) && [[ -n $window ]] && break
        sleep 0.1
    done
    if [[ -z $window ]]; then
        echo "$0: the game's window did not appear" >&2
        cat "$workdir/stdout" "$workdir/stderr" >&2
        exit 1
    fi
    xdotool windowfocus "$window" 2>/dev/null || true
fi

# Splash (about 6.5 s with its dissolves and pause), then the title dissolves
# in over about a second; the menu is idle from then on.
sleep 9
kill -0 "$game_pid" 2>/dev/null || { echo "$0: the game ended early" >&2; cat "$workdir/stdout" >&2; exit 1; }
measure "title menu"

if [[ $have_xdotool == 0 ]]; then
    echo "round        not measured: xdotool is not installed (it presses Space to start one)"
    exit 0
fi

press() {  # key held long enough for a menu pass or a frame to see it
    xdotool keydown --window "$window" "$1"
    sleep 0.15
    xdotool keyup --window "$window" "$1"
}

press space  # the pointer starts on the first entry: play
sleep 3      # the level banner
(
    # Keep the round busy: steer and fire now and then.
    while kill -0 "$game_pid" 2>/dev/null; do
        press KP_Left
        press space
        sleep 0.7
        press KP_Right
        sleep 0.7
    done
) &
keys_pid=$!
measure "round"
kill "$keys_pid" 2>/dev/null || true
wait "$keys_pid" 2>/dev/null || true
