#!/usr/bin/env bash
# Records a short session in the real window under Xvfb, played with
# xdotool's X key events: the title menu, a round steered with the grey
# arrow keys, aimed with Shift and fired with Space, left with Esc; then the
# window is closed. The game's standard output goes to STDOUT; the speaker's
# stream runs on an audio thread. Each step waits for the picture that shows
# the game is there (the menu, the first wave, the round-over screen); the
# holds and pauses between are the session's own play.
#
#   VORK=... DATA=... X_PROBE=... tests/replays/window-round.sh OUT.vrp STDOUT
set -euo pipefail
out=$1
# shellcheck source=../window/x_session.sh
source "$(dirname "$0")/../window/x_session.sh"
trap x_session_end EXIT

# Holds a key at least $2 seconds and until the wait "${@:3}" has seen the
# game take it.
press_until() {
    local key=$1 hold=$2
    shift 2
    xdotool keydown --window "$x_window" "$key" sleep "$hold"
    "$@" || { echo "the game did not answer $key" >&2; return 1; }
    xdotool keyup --window "$x_window" "$key"
}
not_menu() { ! "$X_PROBE" menu "$x_window" "$DATA/vork_vol.003"; }

x_session_start
# SDL's disk driver plays the stream on an audio thread at the device's pace,
# as a sound card does (the dummy driver would have the game thread render it).
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$x_dir/speaker.raw
x_game_start --data "$DATA" --record "$out"
x_game_window
x_wait_for_screen menu
press_until Return 0.15 x_wait_until not_menu
x_wait_for_screen round # the level's banner, then the first wave
x_press Left 0.6
x_press Up 0.4
x_press Shift_L 0.3
x_press space 0.2
x_press Right 0.5
x_press space 0.2
x_press Down 0.3
sleep 1 # playing time: the round goes on a while (nothing is waited for)
press_until Escape 0.15 x_wait_for_screen round-over
sleep 1.5 # playing time: the round-over screen plays on before the window closes
kill -TERM "$x_game_pid" # the quit path, as closing the window
x_game_wait
cp "$x_dir/stdout" "$2"
[[ $x_game_status == 0 ]] || { echo "the game ended with $x_game_status" >&2; cat "$x_dir/stderr" >&2; exit 1; }
