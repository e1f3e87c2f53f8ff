#!/usr/bin/env bash
# CPU use of the windowed game on each of its screens, as a percentage of one
# core, on a virtual X display (Xvfb): the title menu, an information screen,
# a round, the joystick recalibration wait and the round-over screen; and how
# often the game thread wakes up on each.
#
#   bench/cpu_usage.sh PATH/TO/vork PATH/TO/x_probe [SECONDS] [-- VORK OPTIONS...]
#
# Builds nothing. Needs Xvfb and xdotool (they press the keys that lead from
# screen to screen) and the window probe (tools/x_probe), which tells from the
# window's pixels which screen is up. Each figure's window starts once its
# screen is on show and is checked to have ended still inside it: the title,
# an information screen and the round-over screen are the game's pictures
# (read from --data, else share/vork beside the program); a round is its
# frames running (the side markers move every tick); the recalibration wait
# is the frames standing still after C until Space sets them going again. A
# round window that a wave's end or the round's end broke into is measured
# again in the next stretch of frames. A round's first wave lasts about 20 s
# from its level banner, and the round-over screen about six, so they are
# measured over at most 10 s and 5 s.
#
# Every screen is measured once for each audio driver: SDL's dummy driver,
# which takes no samples, so the game thread renders the speaker's stream
# itself, and its disk driver writing to /dev/null, which pulls them on an
# audio thread at a sound card's pace. SDL_AUDIODRIVER (with
# SDL_DISKAUDIOFILE for "disk") picks one instead. CPU time is the
# scheduler's run time of each thread (/proc/<pid>/task/*/schedstat), summed
# over all of the game's threads; wake-ups are the game thread's voluntary
# context switches. The lines that begin with # say where it ran: the
# processor, the cores it was given, their load.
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

data=$(dirname "$VORK")/share/vork
for ((i = 0; i < ${#game_args[@]}; ++i)); do
    case ${game_args[i]} in
        --data) data=${game_args[i + 1]:-} ;;
        --data=*) data=${game_args[i]#--data=} ;;
    esac
done
[[ -f $data/vork_vol.003 ]] || { echo "$0: no pictures in $data (give --data DIR)" >&2; exit 2; }

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
# shellcheck source=../tests/window/x_session.sh
source "$(dirname "$0")/../tests/window/x_session.sh"
trap x_session_end EXIT

drivers=(dummy disk)
[[ -n ${SDL_AUDIODRIVER:-} ]] && drivers=("$SDL_AUDIODRIVER")

fail() {
    echo "$0: $*" >&2
    exit 1
}

# --- Where it runs.

cores=$(awk '/^Cpus_allowed_list/ { print $2 }' /proc/self/status)
# Busy and total jiffies of each allowed core, "cpuN busy total" a line.
core_times() {
    local list
    list=$(awk -v l="$cores" 'BEGIN {
        n = split(l, parts, ",")
        for (i = 1; i <= n; ++i) {
            if (split(parts[i], r, "-") == 2) { for (c = r[1]; c <= r[2]; ++c) print c }
            else print parts[i]
        }
    }')
    awk -v want="$(tr '\n' ' ' <<<"$list")" 'BEGIN { n = split(want, w, " "); for (i = 1; i <= n; ++i) k["cpu" w[i]] = 1 }
        $1 in k { total = 0; for (f = 2; f <= NF; ++f) total += $f; print $1, total - $5 - $6, total }' /proc/stat
}
echo "# $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), cores $cores" \
    "($(nproc) of $(grep -c ^processor /proc/cpuinfo)), load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
core_times >"$x_dir/cores.start"

# --- Looking at the game.

# Time on a CPU so far, in ns, from the scheduler's own count (exact, unlike
# the tick-sampled utime + stime): of every thread of the game, or with an
# argument of its main thread only (the game's own thread; the rest are
# SDL's).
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

# shows N: the window shows picture vork_vol.00N, all of it but a menu
# pointer's worth (the pointer covers 0.1 %).
shows() {
    local share
    share=$("$X_PROBE" share "$x_window" "$data/vork_vol.00$1") || return 1
    awk -v s="$share" 'BEGIN { exit !(s >= 0.998) }'
}
title() { shows 3; }
information_screen() { shows 2; }
round_over_screen() { shows 4; }

# The longest time in ms over $1 seconds that the side markers at the
# ground's left end (x 2 to 14, rows 171 to 179) stood still. A round frame
# moves them every tick, 55 ms; what stops the frames in a round without S,
# D or C (a level banner, a wave's tally, a lost round's score) holds them
# for 50 ticks at least, 2.7 s, and a screen that is not a round never moves
# them more than twice in a second.
markers_still() { "$X_PROBE" still "$x_window" "$1" 2 171 13 9; }
frames_run() { (($(markers_still 1) < 250)); }
frames_stand() { (($(markers_still 0.6) >= 550)); }

# wait_for WHAT SECONDS TEST...: until TEST holds, at most SECONDS.
wait_for() {
    local what=$1 limit=$2 start=$SECONDS
    shift 2
    until "$@"; do
        kill -0 "$x_game_pid" 2>/dev/null || fail "the game ended while waiting for $what"
        ((SECONDS - start < limit)) || return 1
        sleep 0.1
    done
}

# Into a round's frames: the title menu (where one is) starts one with Space.
into_round() {
    local start=$SECONDS
    until frames_run; do
        kill -0 "$x_game_pid" 2>/dev/null || fail "the game ended while waiting for a round"
        ((SECONDS - start < 60)) || fail "no round's frames within 60 s"
        if title; then x_press space; fi
    done
}

# measure LABEL SPAN: the CPU use over the next SPAN seconds, as one line.
measure() {
    local label=$1 span=$2 c0 c1 m0 m1 w0 w1 t0 t1
    kill -0 "$x_game_pid" 2>/dev/null || fail "the game ended early"
    c0=$(cpu_ns)
    m0=$(cpu_ns main)
    w0=$(x_game_wakeups)
    t0=$(now_ns)
    sleep "$span"
    c1=$(cpu_ns)
    m1=$(cpu_ns main)
    w1=$(x_game_wakeups)
    t1=$(now_ns)
    awk -v label="$label" -v driver="$driver" -v c=$((c1 - c0)) -v m=$((m1 - m0)) \
        -v w=$((w1 - w0)) -v ns=$((t1 - t0)) 'BEGIN {
            s = ns / 1e9
            printf "%-20s %-6s %6.2f %% of one core over %.1f s (game thread %.2f %%, %.0f wake-ups/s)\n",
                label, driver, 100 * c / ns, s, 100 * m / ns, w / s
        }'
}

# measure_while LABEL SPAN TEST: measure, then TEST must still hold (the
# screen can only be left by a key, and none is pressed meanwhile).
measure_while() {
    local line
    line=$(measure "$1" "$2")
    "$3" || fail "$1 ($driver): the screen was gone by the end of the window"
    echo "$line"
}

# A round, kept busy: steer and fire now and then. Its window is watched
# from just before to just after; a window in which the frames stopped (the
# wave was cleared or the round lost) is measured again.
measure_round() {
    local span=$1 keys watch tries line longest
    (
        while kill -0 "$x_game_pid" 2>/dev/null; do
            x_press KP_Left
            x_press space
            sleep 0.7
            x_press KP_Right
            sleep 0.7
        done
    ) &
    keys=$!
    for ((tries = 1; ; ++tries)); do
        into_round
        markers_still $((span + 1)) >"$x_dir/round.still" &
        watch=$!
        sleep 0.3
        line=$(measure "round" "$span")
        wait "$watch" || fail "the window probe failed"
        longest=$(<"$x_dir/round.still")
        ((longest < 1000)) && break
        ((tries < 3)) || fail "round ($driver): the frames stopped in every window ($longest ms)"
        echo "# round ($driver): the frames stood still for $longest ms in the window; measured again" >&2
    done
    kill "$keys" 2>/dev/null || true
    wait "$keys" 2>/dev/null || true
    # A key whose press the end of the loop cut short is still held.
    xdotool keyup --window "$x_window" KP_Left KP_Right space
    echo "$line"
}

# C in a round's frames: the note, and the frames stand until Space. That
# they start again at once on Space shows that this was the wait, not the
# round's end or a wave's tally.
measure_recalibration() {
    local span=$1 tries line
    for ((tries = 1; tries <= 3; ++tries)); do
        into_round
        x_press c
        if wait_for "the recalibration wait" 5 frames_stand; then
            line=$(measure "recalibration wait" "$span")
            frames_stand || fail "recalibration wait ($driver): the frames moved in the window"
            x_press space
            if wait_for "the frames after Space" 3 frames_run; then
                echo "$line"
                return 0
            fi
        fi
        echo "# recalibration ($driver): C did not bring the wait; again" >&2
    done
    fail "recalibration wait ($driver): not reached"
}

# --- The tour, once for each audio driver.

for driver in "${drivers[@]}"; do
    export SDL_AUDIODRIVER=$driver
    [[ $driver == disk ]] && export SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-/dev/null}
    [[ -n $x_xvfb_pid ]] || x_session_start
    x_game_start "${game_args[@]}"
    x_game_window
    xdotool windowfocus "$x_window" 2>/dev/null || true

    # The splash, then the title dissolves in over it.
    wait_for "the title menu" 30 title || fail "the title menu did not come"
    measure_while "title menu" "$seconds" title

    x_menu_to 1
    x_press Return
    wait_for "the information screen" 10 information_screen || fail "the information screen did not come"
    measure_while "information screen" "$seconds" information_screen

    # Space leaves it, and the menu that comes back starts a round at once;
    # its frames begin after the level banner.
    x_press space
    measure_round $((seconds < 10 ? seconds : 10))
    measure_recalibration "$seconds"

    into_round
    x_press Escape
    wait_for "the round-over screen" 10 round_over_screen || fail "the round-over screen did not come"
    measure_while "round-over screen" $((seconds < 5 ? seconds : 5)) round_over_screen

    kill -TERM "$x_game_pid"
    x_game_wait 10
done

core_times >"$x_dir/cores.end"
echo "# $(paste -d' ' "$x_dir/cores.start" "$x_dir/cores.end" | awk '{
        printf "%s%s busy %.0f %%", (NR > 1 ? ", " : ""), $1, 100 * ($5 - $2) / ($6 - $3)
    }') over the run (this run's own work included), load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
