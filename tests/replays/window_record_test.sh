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
# A speaker that was never opened leaves no file: the game's words say why.
opened() {
    [[ -e $1 ]] || { echo "the window replay's speaker was never opened$2; the game said:"; cat "$x_dir/stderr"; exit 1; }
}
opened "$dir/speaker.raw" ""
heard=$(tr -d '\000' <"$dir/speaker.raw" | wc -c)
(( heard > 0 )) || { echo "the window replay's speaker stayed silent"; exit 1; }
tail -c +45 "$dir/headless.wav" | tr -d '\000' >"$dir/made"
played_whole() {
    tr -d '\000' <"$1" >"$dir/played"
    cmp "$dir/made" "$dir/played" ||
        { echo "the window replay's speaker did not play the recorded sound whole$2 ($(wc -c <"$dir/played") of $(wc -c <"$dir/made") bytes)"; exit 1; }
}
played_whole "$dir/speaker.raw" ""
echo "window replay: the window's report, and its sound whole"

# Stopped in the round (Ctrl+Z) and let go again (fg), the replay goes on at
# its pace, as the live game does, where one that raced to catch up with its
# clock would push the missed seconds of sound at once at the speaker, whose
# queue holds one: the round-over effect, the first sound after the round's
# paced passes, would never be heard whole. (The speaker's thread is stopped
# with the rest, so a replay that keeps its pace loses nothing.)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$dir/stopped.raw VORK=$vork \
    x_game_start --data "$data" --replay "$dir/w.vrp"
x_game_window
x_wait_for_screen round
kill -STOP "$x_game_pid"
stopped() { [[ $(awk '{ print $3 }' "/proc/$x_game_pid/stat") == T ]]; }
x_wait_until stopped || { echo "the window replay did not stop"; exit 1; }
sleep 3 # the time it stays stopped, which its clock counts on
kill -CONT "$x_game_pid"
x_game_wait
[[ $x_game_status == 0 ]] || { echo "the stopped window replay ended with $x_game_status"; cat "$x_dir/stderr"; exit 1; }
diff -u "$dir/window.out" "$x_dir/stdout"
opened "$dir/stopped.raw" " after it was stopped"
played_whole "$dir/stopped.raw" " after it was stopped"
echo "window replay stopped and let go: its sound whole"
