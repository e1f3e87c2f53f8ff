#!/usr/bin/env bash
# How well a replay in the window keeps the recorded session's pace: a
# session is played in the real window under Xvfb with xdotool and recorded
# (tests/replays/window-round.sh), then replayed in the window; each is timed
# from the start of its X server to the game's end. A replay that hurried
# would take far less than the session, one held up by polls waiting for
# events it does not have far more.
#
#   bench/window_replay_pace.sh PATH/TO/vork DATA PATH/TO/x_probe
#
# Prints one line: both times in ms and their ratio.
set -euo pipefail
if [[ $# -ne 3 || ! -x $1 || ! -d $2 || ! -x $3 ]]; then
    echo "usage: $0 PATH/TO/vork DATA PATH/TO/x_probe" >&2
    exit 2
fi
vork=$1
data=$2
X_PROBE=$3
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
now_ms() { echo $(($(date +%s%N) / 1000000)); }

started=$(now_ms)
VORK=$vork DATA=$data X_PROBE=$X_PROBE "$here/../tests/replays/window-round.sh" "$dir/w.vrp" \
    "$dir/window.out"
recorded=$(($(now_ms) - started))

# shellcheck source=../tests/window/x_session.sh
source "$here/../tests/window/x_session.sh"
trap 'x_session_end; rm -rf "$dir"' EXIT
started=$(now_ms)
x_session_start
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$dir/speaker.raw VORK=$vork \
    x_game_start --data "$data" --replay "$dir/w.vrp"
x_game_wait
replayed=$(($(now_ms) - started))
[[ $x_game_status == 0 ]] || { echo "$0: the window replay ended with $x_game_status" >&2; exit 1; }
awk -v r="$replayed" -v s="$recorded" \
    'BEGIN { printf "window replay %d ms, the session %d ms: %.2f of its pace\n", r, s, r / s }'
