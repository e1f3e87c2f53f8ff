#!/usr/bin/env bash
# Builds vork and starts it. Arguments go to the game, e.g. ./play.sh ZOTH
# Standard output is the game's alone: the build says nothing unless it
# fails, and then says it on standard error.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh build
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORK_BUILD_TESTS=OFF &&
    cmake --build build -j"$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "play.sh: the build failed" >&2
    exit 1
fi
rm -f "$log"
trap - EXIT
exec build/vork "$@"
