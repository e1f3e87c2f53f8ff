#!/usr/bin/env bash
# Builds and runs the benchmarks and prints a short table of the figures:
# one round frame, the PCX reader against SDL2_image's, headless frames per
# second, the CPU use of the windowed game under Xvfb on each of its screens
# with SDL's dummy and disk audio drivers (bench/cpu_usage.sh), the time
# from a key press to the window's picture (bench/key_latency.sh), how long
# the SDL back end's waits last (bench/sdl_waits.cpp) and how well a window
# replay keeps its session's pace (bench/window_replay_pace.sh), and how soon
# after its start a headless run takes a SIGTERM (bench/early_signals.py).
# Figures are
# measured, never asserted: the script fails only when something cannot be
# built or a benchmark breaks.
#
#   scripts/bench.sh [SECONDS]     SECONDS for each CPU use figure, default 10
#
# VORK_BENCH_BUILD names the build directory (default build-bench, a Release
# build); an existing build directory is reused and gains the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
build=${VORK_BENCH_BUILD:-build-bench}

if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DVORK_BUILD_BENCH=ON >/dev/null
else
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORK_BUILD_BENCH=ON \
        -DVORK_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target vork_bench vork_sdl_waits vork vork_assets vork_x_probe

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bench/vork_bench" --benchmark_out="$out/bench.json" --benchmark_out_format=json

# Every screen of the windowed game, once with each audio driver: "LABEL
# DRIVER N % of one core over S s (game thread M %, W wake-ups/s)"; the lines
# that begin with # say where it ran.
screens=("title menu" "information screen" "round" "recalibration wait" "round-over screen")
drivers=(dummy disk)
declare -A cpu
for screen in "${screens[@]}"; do
    for driver in "${drivers[@]}"; do cpu[$screen/$driver]="not measured"; done
done
cpu_where=""
probe="$build/tools/vork_x_probe"
if bench/cpu_usage.sh "$build/vork" "$probe" "$seconds" -- --data "$build/share/vork" \
    >"$out/cpu.txt" 2>"$out/cpu.err"; then
    for screen in "${screens[@]}"; do
        for driver in "${drivers[@]}"; do
            line=$(grep -E "^$screen +$driver " "$out/cpu.txt" || true)
            [ -n "$line" ] && cpu[$screen/$driver]=$(sed -E 's/^[a-z -]+ +[a-z]+ +([0-9.]+) % of one core over ([0-9.]+) s \(game thread ([0-9.]+) %, ([0-9]+) wake-ups\/s\)/\1 % over \2 s (game thread \3 %, \4 wake-ups\/s)/' <<<"$line")
        done
    done
    cpu_where=$(sed -n 's/^# //p' "$out/cpu.txt")
else
    cpu["title menu/dummy"]="not measured: $(tail -n1 "$out/cpu.err")"
fi
latency="not measured"
if bench/key_latency.sh "$build/vork" "$probe" 40 -- --data "$build/share/vork" \
    >"$out/latency.txt" 2>"$out/latency.err"; then
    latency=$(sed -E 's/^key to picture, [0-9]+ presses: //' "$out/latency.txt")
else
    latency="not measured: $(tail -n1 "$out/latency.err")"
fi

# The SDL back end's waits on SDL's dummy drivers: "LABEL: FIGURE" lines.
"$build/bench/vork_sdl_waits" >"$out/waits.txt"
wait_figure() { grep "^$1" "$out/waits.txt" | sed -E 's/^[^:]*: //'; }
pace="not measured"
if bench/window_replay_pace.sh "$build/vork" "$build/share/vork" "$probe" \
    >"$out/pace.txt" 2>"$out/pace.err"; then
    pace=$(sed -E 's/^window replay //' "$out/pace.txt")
else
    pace="not measured: $(tail -n1 "$out/pace.err")"
fi

# How many shared objects a headless run loads, and how many of 40 SIGTERMs
# at each delay after the start it takes as a quit.
early="not measured"
if bench/early_signals.py "$build/vork" "$build/share/vork" 40 1,2,5,10 >"$out/early.txt" 2>"$out/early.err"; then
    objects=$(sed -n 's/.*: \([0-9]*\) shared objects.*/\1/p' "$out/early.txt")
    caught=$(sed -n 's/^SIGTERM \([0-9.]*\) ms after the start ([^)]*): \([0-9]*\) of \([0-9]*\) caught.*/\2 of \3 at \1 ms/p' \
        "$out/early.txt" | paste -sd';' | sed 's/;/, /g')
    early="$objects objects loaded; caught $caught"
else
    early="not measured: $(tail -n1 "$out/early.err")"
fi

# The benchmark's JSON has one object per benchmark, one field per line.
figures=$(awk '
    /"name":/ { gsub(/[",]/, "", $2); name = $2 }
    /"real_time":/ { gsub(/,/, "", $2); t[name] = $2 }
    /"frames\/s":/ { gsub(/,/, "", $2); fps[name] = $2 }
    END {
        printf "frame=%.2f\n", t["BM_RoundFrame"]
        printf "ours=%.0f\n", t["BM_ShowPcxFile"]
        printf "theirs=%.0f\n", t["BM_SdlImagePcx"]
        printf "hostile=%.0f\n", t["BM_HostilePcx/iterations:3"]
        printf "fps=%.0f\n", fps["BM_HeadlessFrames/iterations:1/real_time"]
    }' "$out/bench.json")
eval "$figures"

# The browser page's key-to-sound delay, where the web build and headless
# Chromium are there (scripts/web-test.sh makes both; VORK_WEB_SITE moves it).
web_site=${VORK_WEB_SITE:-build-web/site}
web_worklet="not measured (no web build in $web_site, or no chromium)"
web_fallback=$web_worklet
if [ -f "$web_site/index.js" ] && [ -d web/node_modules/playwright-core ] && command -v chromium >/dev/null; then
    if timeout 300 node bench/web_sound_delay.mjs "$web_site" 30 >"$out/web.txt" 2>"$out/web.err"; then
        # "KIND page median M ms (...), ..."
        pick='s/.*page median \([0-9.]*\) ms (min \([0-9.]*\),.*key to speakers median \([0-9.]*\) ms, .*, \([0-9]*\) of [0-9]* presses heard as a Shot, \([0-9]*\) within .*, \([0-9]*\) before .*/median \1 ms, quickest \2; \5 of \4 in time, \6 early (key to speakers \3 ms)/p'
        web_worklet=$(grep '^worklet' "$out/web.txt" | sed -n "$pick")
        web_fallback=$(grep '^script-processor' "$out/web.txt" | sed -n "$pick")
        cat "$out/web.txt"
    else
        web_worklet="not measured: $(tail -n1 "$out/web.err")"
        web_fallback=$web_worklet
    fi
fi
# What the page costs while it waits for the player, beside an idle page.
web_cpu="not measured (no web build in $web_site, or no chromium)"
if [ -f "$web_site/index.js" ] && [ -d web/node_modules/playwright-core ] && command -v chromium >/dev/null; then
    if timeout 300 node bench/web_cpu_usage.mjs "$web_site" 10 >"$out/web-cpu.txt" 2>"$out/web-cpu.err"; then
        cat "$out/web-cpu.txt"
        web_cpu=$(sed 's/ % of a core/ %/' "$out/web-cpu.txt" | paste -sd';' | sed 's/;/; /g')
    else
        web_cpu="not measured: $(tail -n1 "$out/web-cpu.err")"
    fi
fi
ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')

echo
echo "vork benchmarks on $(nproc) of the $(grep -c ^processor /proc/cpuinfo) cores (cores $(awk '/^Cpus_allowed_list/ { print $2 }' /proc/self/status)) of $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), load average $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%Y-%m-%d)"
printf '%-50s %-54s %s\n' "measure" "figure" "target"
printf '%-50s %-54s %s\n' "one round frame, composed and copied to page 0" "$frame us" "under 20 us"
printf '%-50s %-54s %s\n' "showPcxFile, 320 x 200 title screen" "$ours us" "at most SDL_image's, aim half"
printf '%-50s %-54s %s\n' "SDL2_image PCX loader, same file" "$theirs us" "(ours / theirs = $ratio)"
printf '%-50s %-54s %s\n' "showPcxFile, hostile 2 GB picture, one load" "$hostile ms" "one pass over the file"
printf '%-50s %-54s %s\n' "headless frames per second, rounds played" "$fps" "at least 20000"
printf '%-50s %-54s %s\n' "headless run: SIGTERMs taken as a quit (of 40)" "$early" "(none)"
for screen in "${screens[@]}"; do
    target="under 1 % of one core"
    [[ $screen == "information screen" || $screen == "recalibration wait" ]] && target="under 0.3 % of one core"
    for driver in "${drivers[@]}"; do
        printf '%-50s %-54s %s\n' "CPU use under Xvfb, $screen, $driver audio" "${cpu[$screen/$driver]}" "$target"
    done
done
printf '%-50s %-54s %s\n' "key to picture in the title menu (xdotool, Xvfb)" "$latency" \
    "a pass (14.3 ms) plus a refresh (16.7 ms) at most"
printf '%-50s %-54s %s\n' "SDL: a wait for a tick already past" "$(wait_figure "a wait for a tick")" "at once (no sleep)"
printf '%-50s %-54s %s\n' "SDL: passes a second; 7 passes after 21 missed" \
    "$(wait_figure passes:); $(wait_figure "7 passes" | sed 's/ (.*//')" "70; 100 ms (no hurrying)"
printf '%-50s %-54s %s\n' "SDL: a poll loop's first turn; quiet turns" \
    "$(wait_figure "a poll loop"); $(wait_figure "quiet poll")" "one audio buffer (5.8 ms); 4 a second"
printf '%-50s %-54s %s\n' "SDL: a key to the end of a quiet poll turn" "$(wait_figure "a key to")" "a few ms"
printf '%-50s %-54s %s\n' "SDL: a sound's end to its poll loop's end (disk)" "$(wait_figure "the end of a sound")" "well under a quiet turn (250 ms)"
printf '%-50s %-54s %s\n' "window replay against the session, Xvfb" "$pace" "the same pace"
printf '%-50s %-54s %s\n' "browser: game's request to sound out, worklet" "$web_worklet" "at most 43.7 ms (step + 30), none early"
printf '%-50s %-54s %s\n' "the same, ScriptProcessor fallback" "$web_fallback" "(where there is no worklet)"
printf '%-50s %-54s %s\n' "browser: CPU of all Chromium's processes" "$web_cpu" "menu and info at most twice the idle page"
if [ -n "$cpu_where" ]; then
    echo "The CPU use, where it ran:"
    sed 's/^/  /' <<<"$cpu_where"
fi
