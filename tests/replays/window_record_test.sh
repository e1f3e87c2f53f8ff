#!/usr/bin/env bash
# The path from X key events to the replay file: a session played in the
# real window under Xvfb with xdotool is recorded, then played again headless
# and in the window; both give the session report the window gave, and the
# window's replay plays the recorded sound whole: every sample the headless
# replay writes, to the last, in order (silence aside). (How its pace compares with the session's is
# measured by bench/window_replay_pace.sh.)
#
#   window_record_test.sh VORK DATA X_PROBE
set -euo pipefail
vork=$1
data=$2
X_PROBE=$3
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
here=$(dirname "$0")
VORK=$vork DATA=$data X_PROBE=$X_PROBE "$here/window-round.sh" "$dir/w.vrp" "$dir/window.out"
grep -q "highest score" "$dir/window.out" || { echo "the window run gave no report"; exit 1; }

"$vork" --headless --data "$data" --replay "$dir/w.vrp" --audio-out "$dir/headless.wav" \
    >"$dir/headless.out"
diff -u "$dir/window.out" "$dir/headless.out"

# In the window, at the recorded pace; keys pressed meanwhile are not the game's.
# shellcheck source=../window/x_session.sh
source "$here/../window/x_session.sh"
trap 'x_session_end; rm -rf "$dir"' EXIT
x_session_start
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$dir/speaker.raw VORK=$vork \
    x_game_start --data "$data" --replay "$dir/w.vrp"
x_game_window
x_press Escape
x_press Return
x_game_wait
[[ $x_game_status == 0 ]] || { echo "the window replay ended with $x_game_status"; cat "$x_dir/stderr"; exit 1; }
diff -u "$dir/window.out" "$x_dir/stdout"
# Its sound reached the speaker: the round-over effect after Esc at least, and
# the same samples as the headless replay's, the last ones too (the speaker
# is 16-bit mono at 44100 Hz, as the WAV; zero bytes, silence among them, are
# left out of both).
heard=$(tr -d '\000' <"$dir/speaker.raw" | wc -c)
(( heard > 0 )) || { echo "the window replay's speaker stayed silent"; exit 1; }
tail -c +45 "$dir/headless.wav" | tr -d '\000' >"$dir/made"
tr -d '\000' <"$dir/speaker.raw" >"$dir/played"
cmp "$dir/made" "$dir/played" ||
    { echo "the window replay's speaker did not play the recorded sound whole ($(wc -c <"$dir/played") of $(wc -c <"$dir/made") bytes)"; exit 1; }
echo "window replay: the window's report, and its sound whole"
