#!/usr/bin/env bash
# The soak: the whole program played headless by a seeded random player, the
# round's state checked after every frame and the memory watched. Fails when
# a field leaves its values, the memory grows or the program ends early.
#
#   scripts/soak.sh [FRAMES [SEED [WORD]]]     default 1000000 frames, seed 1
#
# VORK_SOAK_BUILD names the build directory (default build-soak, a Release
# build); an existing one is reused.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000000}
seed=${2:-1}
word=${3:-}
build=${VORK_SOAK_BUILD:-build-soak}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORK_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target vork_soak
args=(--frames "$frames" --seed "$seed")
[ -n "$word" ] && args+=(--word "$word")
# The game's own lines (its session report at the quit) go to a file; the
# soak's report is what is shown.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if "$build/tools/soak/vork_soak" "${args[@]}" >"$log"; then
    sed -n '/^soak:/,$p' "$log"
else
    status=$?
    cat "$log"
    exit "$status"
fi
