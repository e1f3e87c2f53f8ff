#!/usr/bin/env bash
# Builds vork and starts it. Arguments go to the game, e.g. ./play.sh ZOTH
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVORK_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/vork "$@"
