#!/usr/bin/env bash
# Records a short session in the real window under Xvfb, played with
# xdotool's X key events: the title menu, a round steered with the grey
# arrow keys, aimed with Shift and fired with Space, left with Esc; then the
# window is closed. The game's standard output goes to STDOUT; the speaker's
# stream runs on an audio thread.
#
#   VORK=... DATA=... tests/replays/window-round.sh OUT.vrp STDOUT
set -euo pipefail
out=$1
# shellcheck source=../window/x_session.sh
source "$(dirname "$0")/../window/x_session.sh"
trap x_session_end EXIT
x_session_start
# SDL's disk driver plays the stream on an audio thread at the device's pace,
# as a sound card does (the dummy driver would have the game thread render it).
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$x_dir/speaker.raw
x_game_start --data "$DATA" --record "$out"
x_game_window
sleep 7  # the splash, then the title menu
x_press Return
sleep 3  # the round's first wave comes
x_press Left 0.6
x_press Up 0.4
x_press Shift_L 0.3
x_press space 0.2
x_press Right 0.5
x_press space 0.2
x_press Down 0.3
sleep 1
x_press Escape
sleep 1.5
kill -TERM "$x_game_pid"  # the quit path, as closing the window
x_game_wait 10
cp "$x_dir/stdout" "$2"
[[ $x_game_status == 0 ]] || { echo "the game ended with $x_game_status" >&2; cat "$x_dir/stderr" >&2; exit 1; }
