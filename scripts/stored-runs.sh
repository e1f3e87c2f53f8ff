#!/usr/bin/env bash
# The stored runs under tests/replays: recorded sessions that ctest replays,
# checking the session report, the WAV and pictures at chosen ticks against
# what they gave when they were recorded.
#
#   scripts/stored-runs.sh check VORK DATA NAME [OUT]
#       replays tests/replays/NAME.vrp headless; exit 0 when everything is as
#       expected, else says what differs and writes the first differing
#       picture to OUT (default: the current directory)
#   scripts/stored-runs.sh record VORK DATA [SNAPS]
#       after an intended change of behaviour: records every scripted run
#       again from its script (NAME.txt), the window run too when Xvfb and
#       xdotool are there (tests/replays/window-round.sh, with the window
#       probe X_PROBE, default the build's tools/vork_x_probe), writes the new
#       expectations and shows what changed (git diff); the pictures of the
#       scripts' own snap lines go to SNAPS (default: a temporary folder,
#       removed at the end). The autopilot rounds' scripts are written
#       beforehand, when the autopilot changed, by the tool the tests build:
#       build-test/tests/vork_autopilot_scripts tests/replays
#
# VORK is the built binary, DATA the data directory it plays with (the
# build's share/vork; empty: the one the program finds itself, as the
# package's autopkgtest has it).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=$here/tests/replays

# The ticks each run is looked at.
snap_ticks() {
    case "$1" in
        menu-tour) echo 120,170,230,280,348 ;;
        round-waves) echo 210,500,900,1300,1700,1860,1950,2200 ;;
        zoth-payload) echo 400,500,600,700,800,900 ;;
        joystick-round) echo 220,400,600,800,1000,1070 ;;
        window-round) echo 100,150,200 ;; # within the shortest the window session runs
        *) echo 100 ;;
    esac
}

sha() { sha256sum "$1" | cut -d' ' -f1; }

# Replays NAME into DIR: out.txt, err.txt, a.wav, tick-T.png; prints the exit code.
replay_into() {
    local vork=$1 data=$2 name=$3 dir=$4 code=0
    local with_data=()
    [[ -z $data ]] || with_data=(--data "$data")
    "$vork" --headless "${with_data[@]}" --replay "$runs/$name.vrp" --snap-dir "$dir" \
        --audio-out "$dir/a.wav" --snap-at "$(snap_ticks "$name")" \
        >"$dir/out.txt" 2>"$dir/err.txt" || code=$?
    echo "$code"
}

# The expectations of a replay in DIR.
expectations() {
    local name=$1 dir=$2 code=$3 t
    echo "# What replaying $name.vrp headless gives (scripts/stored-runs.sh record)."
    echo "exit $code"
    echo "wav $(sha "$dir/a.wav")"
    for t in $(snap_ticks "$name" | tr , ' '); do
        if [[ -f $dir/tick-$t.png ]]; then echo "snap $t $(sha "$dir/tick-$t.png")"; else echo "snap $t none"; fi
    done
}

check() {
    local vork=$1 data=$2 name=$3 out=${4:-.} dir code bad=0
    dir=$(mktemp -d)
    trap 'rm -rf "$dir"' RETURN
    code=$(replay_into "$vork" "$data" "$name" "$dir")
    if ! diff -u "$runs/$name.out" "$dir/out.txt"; then
        echo "$name: the session report differs (above)"
        bad=1
    fi
    expectations "$name" "$dir" "$code" >"$dir/got.expect"
    if ! diff -u "$runs/$name.expect" "$dir/got.expect"; then
        echo "$name: the replay differs from its recording (above)"
        cat "$dir/err.txt"
        bad=1
        # The first picture that differs, for a look.
        while read -r kind tick hash; do
            [[ $kind == snap ]] || continue
            if [[ ! -f $dir/tick-$tick.png ]] || [[ $(sha "$dir/tick-$tick.png") != "$hash" ]]; then
                if [[ -f $dir/tick-$tick.png ]]; then
                    mkdir -p "$out"
                    cp "$dir/tick-$tick.png" "$out/$name-tick-$tick.png"
                    echo "$name: the picture at tick $tick differs: $out/$name-tick-$tick.png"
                fi
                break
            fi
        done <"$runs/$name.expect"
    fi
    return $bad
}

expect_from_replay() {
    local vork=$1 data=$2 name=$3 dir code
    dir=$(mktemp -d)
    code=$(replay_into "$vork" "$data" "$name" "$dir")
    cp "$dir/out.txt" "$runs/$name.out"
    expectations "$name" "$dir" "$code" >"$runs/$name.expect"
    rm -rf "$dir"
}

record() {
    local vork=$1 data=$2 snaps=${3:-} script name word dir
    dir=$(mktemp -d)
    # Each run's snap lines write into a folder of its own, never into the
    # current directory.
    [[ -n $snaps ]] || snaps=$dir/snaps
    for script in "$runs"/*.txt; do
        name=$(basename "$script" .txt)
        word=$(sed -n 's/^# word: //p' "$script")
        mkdir -p "$snaps/$name"
        # shellcheck disable=SC2086
        "$vork" --headless --data "$data" --script "$script" --record "$runs/$name.vrp" \
            --snap-dir "$snaps/$name" --audio-out "$dir/$name.wav" $word \
            >"$dir/$name.out" 2>/dev/null || true
        expect_from_replay "$vork" "$data" "$name"
        # The replay is the scripted run itself, byte for byte.
        cmp -s "$dir/$name.out" "$runs/$name.out" || echo "$name: the replay's report differs from the run's" >&2
        grep -q "^wav $(sha "$dir/$name.wav")\$" "$runs/$name.expect" ||
            echo "$name: the replay's sound differs from the run's" >&2
    done
    if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
        VORK=$vork DATA=$data X_PROBE=${X_PROBE:-$(dirname "$vork")/tools/vork_x_probe} \
            "$runs/window-round.sh" "$runs/window-round.vrp" "$dir/window.out"
        expect_from_replay "$vork" "$data" window-round
        cmp -s "$dir/window.out" "$runs/window-round.out" ||
            echo "window-round: the replay's report differs from the window's" >&2
    else
        echo "no Xvfb or xdotool: window-round.vrp is kept as it was" >&2
        expect_from_replay "$vork" "$data" window-round
    fi
    rm -rf "$dir"
    git -C "$here" --no-pager diff --stat -- tests/replays
    git -C "$here" --no-pager diff -- 'tests/replays/*.out' 'tests/replays/*.expect'
}

case "${1:-}" in
    check) shift; check "$@" ;;
    record) shift; record "$@" ;;
    *) sed -n '2,21p' "$0" >&2; exit 2 ;;
esac
