#!/usr/bin/env bash
# Builds and runs the benchmarks and prints a short table of the figures:
# one round frame, the PCX reader against SDL2_image's, headless frames per
# second, and the CPU use of the windowed game under Xvfb (bench/cpu_usage.sh)
# in the title menu and in a round. Figures are measured, never asserted: the
# script fails only when something cannot be built or a benchmark breaks.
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
cmake --build "$build" -j"$(nproc)" --target vork_bench vork vork_assets

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bench/vork_bench" --benchmark_out="$out/bench.json" --benchmark_out_format=json

cpu_menu="not measured"
cpu_round="not measured"
if bench/cpu_usage.sh "$build/vork" "$seconds" >"$out/cpu.txt" 2>"$out/cpu.err"; then
    # "LABEL  N % of one core over S s (game thread M %)": the whole process,
    # and the game's own thread (the rest is the display's driver).
    both='{ n = $(NF - 11); m = $(NF - 1); printf "%s %% (game thread %s %%)", n, m }'
    cpu_menu=$(awk "/^title menu/ && /thread/ $both" "$out/cpu.txt")
    cpu_round=$(awk "/^round/ && /thread/ $both" "$out/cpu.txt")
    [ -n "$cpu_round" ] || cpu_round="not measured ($(grep '^round' "$out/cpu.txt" || true))"
else
    cpu_menu="not measured: $(tail -n1 "$out/cpu.err")"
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
        pick='s/.*page median \([0-9.]*\) ms.*key to speakers median \([0-9.]*\) ms.*/\1 ms (key to speakers \2 ms)/p'
        web_worklet=$(grep '^worklet' "$out/web.txt" | sed -n "$pick")
        web_fallback=$(grep '^script-processor' "$out/web.txt" | sed -n "$pick")
        cat "$out/web.txt"
    else
        web_worklet="not measured: $(tail -n1 "$out/web.err")"
        web_fallback=$web_worklet
    fi
fi
ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')

echo
echo "vork benchmarks on $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(date -u +%Y-%m-%d)"
printf '%-46s %-30s %s\n' "measure" "figure" "target"
printf '%-46s %-30s %s\n' "one round frame, composed and copied to page 0" "$frame us" "under 20 us"
printf '%-46s %-30s %s\n' "showPcxFile, 320 x 200 title screen" "$ours us" "at most SDL_image's, aim half"
printf '%-46s %-30s %s\n' "SDL2_image PCX loader, same file" "$theirs us" "(ours / theirs = $ratio)"
printf '%-46s %-30s %s\n' "showPcxFile, hostile 2 GB picture, one load" "$hostile ms" "one pass over the file"
printf '%-46s %-30s %s\n' "headless frames per second, rounds played" "$fps" "at least 20000"
printf '%-46s %-30s %s\n' "CPU use under Xvfb, title menu, ${seconds} s" "$cpu_menu" "under 3 % of one core"
printf '%-46s %-30s %s\n' "CPU use under Xvfb, a round, ${seconds} s" "$cpu_round" "under 3 % of one core"
printf '%-46s %-30s %s\n' "browser: game's request to sound out, worklet" "$web_worklet" "at most 43.7 ms (step + 30)"
printf '%-46s %-30s %s\n' "the same, ScriptProcessor fallback" "$web_fallback" "(where there is no worklet)"
