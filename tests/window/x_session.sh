# Shell functions for running the game in a real X window: a virtual X
# server, optionally a window manager, the game, and its window. Sourced by
# the window tests and the benchmarks; everything started is stopped by
# x_session_end (set it as the EXIT trap).
#
#   x_session_start [WM]     Xvfb on a free display (1280 x 1024); WM is a
#                            window manager to run on it ("openbox"), or none
#   x_game_start ARGS...     the game ($VORK) with ARGS, output in $x_dir;
#                            $x_data is the folder given with --data
#   x_game_window            waits for the game's window; sets $x_window
#   x_wait_until CMD ARGS... waits until CMD succeeds, while the game runs
#   x_wait_for_screen NAME   waits until the window shows one of the game's
#                            screens: menu, info-a, info-b, round, round-over
#
# Every wait looks for the thing itself (the window or the picture every
# 50 ms; a process's end is waited for), up to an overall limit that no
# machine should come near: $x_limit seconds (default 60).

x_dir=$(mktemp -d)
# What is started here ends with the script: a script stopped by a signal
# still runs its EXIT trap, and (where setpriv can ask for it) one killed
# outright takes the server, the window manager and the game with it.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
x_tied=()
setpriv --pdeathsig TERM true 2>/dev/null && x_tied=(setpriv --pdeathsig TERM)
x_xvfb_pid=
x_wm_pid=
x_game_pid=
x_window=
x_limit=${x_limit:-60}

# What the stopped programs answer is not the caller's result: under `set -e`
# a failing `wait` here would otherwise become the script's exit code.
x_session_end() {
    local pid
    for pid in "$x_game_pid" "$x_wm_pid" "$x_xvfb_pid"; do
        [[ -n $pid ]] || continue
        kill "$pid" 2>/dev/null || true
        # A program held in a wait of its own (a game whose window was never
        # mapped waits inside SDL) may not end on the signal: it is killed
        # once the limit passes, so that the test ends with its own words.
        x_wait_gone "$pid" "$x_limit" || true
    done
    rm -rf "$x_dir"
    return 0
}

# Waits for the end of process $1, a child of this shell, and sets
# $x_gone_status to its exit status. A program that has not ended when $2
# seconds have passed (a limit that only ends a stuck test) is killed then;
# the answer is false.
x_wait_gone() {
    local mark="$x_dir/limit-$1" watchdog
    (
        # Its sleep goes with it when the wait is over.
        trap 'kill "$timer"; exit 0' TERM
        sleep "$2" &
        timer=$!
        wait "$timer"
        touch "$mark"
        kill -9 "$1"
    ) >/dev/null 2>&1 &
    watchdog=$!
    x_gone_status=0
    wait "$1" 2>/dev/null || x_gone_status=$?
    kill "$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || true
    if [[ -e $mark ]]; then
        rm -f "$mark"
        return 1
    fi
}

x_wm_announced() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

x_session_start() {
    local wm=${1:-} display_number
    mkfifo "$x_dir/displayfd"
    # -noreset: by default the server starts afresh whenever its last client
    # leaves, and refuses whoever connects meanwhile. An xdotool looking for
    # the window is often that last client, and a game starting then finds no
    # display, so SDL falls back to a driver that shows nothing.
    "${x_tied[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$x_dir/displayfd" \
        >"$x_dir/xvfb.log" 2>&1 &
    x_xvfb_pid=$!
    read -r -t "$x_limit" display_number <"$x_dir/displayfd" || {
        echo "Xvfb did not start" >&2
        return 1
    }
    export DISPLAY=:$display_number
    if [[ -n $wm ]]; then
        # A window manager announces itself on the root window. Openbox does
        # so before it has read its theme (slow on a first run, with no font
        # cache yet), and a window mapped in between is never shown; it runs
        # its --startup command once it manages windows.
        local wm_args=() ready=(x_wm_announced)
        if [[ $(basename "$wm") == openbox ]]; then
            wm_args=(--startup "touch '$x_dir/wm-ready'")
            ready=(test -e "$x_dir/wm-ready")
        fi
        "${x_tied[@]}" "$wm" "${wm_args[@]}" >"$x_dir/wm.log" 2>&1 &
        x_wm_pid=$!
        local end=$((SECONDS + x_limit))
        while ((SECONDS < end)); do
            "${ready[@]}" && return 0
            kill -0 "$x_wm_pid" 2>/dev/null || break
            sleep 0.05
        done
        echo "$wm did not start" >&2
        return 1
    fi
}

x_game_start() {
    local arg previous=
    x_data=
    for arg in "$@"; do
        [[ $previous == --data ]] && x_data=$arg
        previous=$arg
    done
    "${x_tied[@]}" "$VORK" "$@" >"$x_dir/stdout" 2>"$x_dir/stderr" &
    x_game_pid=$!
}

# Waits for the game's window to be shown; fails if the game ends first.
x_game_window() {
    local end=$((SECONDS + x_limit))
    x_window=
    while ((SECONDS < end)); do
        x_window=$(xdotool search --onlyvisible --name '^VORK$' 2>/dev/null | head -n1) || true
        [[ -n $x_window ]] && return 0
        kill -0 "$x_game_pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "the game's window did not appear" >&2
    cat "$x_dir/stdout" "$x_dir/stderr" >&2
    return 1
}

# Waits until "$@" succeeds (its output thrown away); fails when the game
# ends first or the limit passes.
x_wait_until() {
    local end=$((SECONDS + x_limit))
    until "$@" >/dev/null 2>&1; do
        kill -0 "$x_game_pid" 2>/dev/null || return 1
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}

# Waits until the window shows a screen of the game, looked at with the
# probe program $X_PROBE against the pictures in $x_data:
#   menu        the title picture with the pointer drawn: the menu takes keys
#   info-a, info-b, round-over
#               that picture, whole
#   round       a wave under way: the level banner's place is plain sky
x_wait_for_screen() {
    local look
    case "$1" in
        menu) look=("$X_PROBE" menu "$x_window" "$x_data/vork_vol.003") ;;
        info-a) look=("$X_PROBE" shows "$x_window" "$x_data/vork_vol.002") ;;
        info-b) look=("$X_PROBE" shows "$x_window" "$x_data/vork_vol.005") ;;
        round-over) look=("$X_PROBE" shows "$x_window" "$x_data/vork_vol.004") ;;
        round) look=("$X_PROBE" plain "$x_window" 50 25 88 26) ;;
        *) echo "x_wait_for_screen: no screen $1" >&2; return 2 ;;
    esac
    x_wait_until "${look[@]}" || {
        echo "the window did not show the $1 screen" >&2
        return 1
    }
}

# Waits for the game to end (at most $1 seconds, default $x_limit); sets
# $x_game_status.
x_game_wait() {
    if x_wait_gone "$x_game_pid" "${1:-$x_limit}"; then
        x_game_status=$x_gone_status
    else
        x_game_status=timeout
    fi
    x_game_pid=
}

# Voluntary context switches of the game's main thread so far: its wake-ups.
x_game_wakeups() {
    awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$x_game_pid/task/$x_game_pid/status"
}

# Presses a key for $2 seconds (default 0.15: long enough for a menu pass or
# a frame to see it).
x_press() {
    # One xdotool for both, so that the hold is as long as asked however
    # slowly a program starts.
    xdotool keydown --window "$x_window" "$1" sleep "${2:-0.15}" keyup --window "$x_window" "$1"
}

# Brings the title menu's pointer to entry $1 (0 play, 1 how to play, 2 waves
# and scoring, 3 quit) with taps shorter than a menu pass, looking at the
# window after each (a tap that no pass saw is tapped again); $X_PROBE is the
# probe program.
x_menu_to() {
    local want=$1 at end=$((SECONDS + x_limit))
    while ((SECONDS < end)); do
        at=$("$X_PROBE" entry "$x_window") || return 1
        [[ $at == "$want" ]] && return 0
        if ((at < want)); then x_press KP_Down 0.006; else x_press KP_Up 0.006; fi
        sleep 0.05
    done
    echo "the pointer did not come to entry $want" >&2
    return 1
}
