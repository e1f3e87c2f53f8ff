#!/usr/bin/env bash
# Builds vork with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
scripts/check-format.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORK_WERROR=ON
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
# The Debian package: built, lintian, installed with apt, run, removed.
scripts/package-test.sh
# The game in a browser page (installs emscripten and chromium as root).
scripts/web-test.sh
# Reliability and speed: the suite under sanitizers, a minute of fuzzing the
# image reader, a short soak, and the benchmark table (measured, not judged).
scripts/sanitizers.sh
scripts/fuzz.sh 60
VORK_SOAK_BUILD=build-test scripts/soak.sh 200000
VORK_BENCH_BUILD=build-test scripts/bench.sh
