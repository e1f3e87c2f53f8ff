#!/usr/bin/env bash
# Fuzzes the screen image reader, then the replay file reader and the host
# that plays it, with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from the seed corpora (edge cases and
# the game's six pictures; the stored runs of tests/replays). Fails on the first crash, leak, timeout or wrong
# result; the input that caused it is left in <build>/fuzz-artifacts.
#
#   scripts/fuzz.sh [SECONDS [LIBFUZZER OPTIONS...]]     SECONDS for each, default 60
#
# for example scripts/fuzz.sh 600 -fork=4 to fuzz ten minutes on four cores.
# VORK_FUZZ_BUILD names the build directory (default build-fuzz). The corpus
# that the fuzzer grows is kept in <build>/fuzz-corpus between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${VORK_FUZZ_BUILD:-build-fuzz}

# A unity build with line tables only, as the sanitizer builds have it
# (scripts/sanitizers.sh): quick to build, and a crash still names its line.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
    -DVORK_BUILD_TESTS=OFF -DVORK_BUILD_FUZZ=ON -DVORK_SANITIZE=address,undefined >/dev/null
cmake --build "$build" --target vork_fuzz_pcx vork_fuzz_replay vork_fuzz_corpus vork_assets -j"$(nproc)"

seeds=$build/fuzz-seeds
corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
mkdir -p "$corpus" "$artifacts"
"$build/fuzz/vork_fuzz_corpus" "$seeds" "$build/share/vork"

# -timeout bounds the time of one input: the reader's work is linear in the
# length of the file, so a full-size picture takes well under a millisecond.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/fuzz/vork_fuzz_pcx" -max_total_time="$seconds" -timeout=2 -max_len=70000 \
    -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$@" "$corpus" "$seeds"

# The replay reader: the stored runs as seeds. One input plays at most a
# stand-in run of 2000 ticks, well under a second.
replay_seeds=$build/fuzz-replay-seeds
replay_corpus=$build/fuzz-replay-corpus
mkdir -p "$replay_seeds" "$replay_corpus"
cp tests/replays/*.vrp "$replay_seeds/"
"$build/fuzz/vork_fuzz_replay" -max_total_time="$seconds" -timeout=10 -max_len=65536 \
    -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$artifacts/replay-" \
    "$@" "$replay_corpus" "$replay_seeds" 2>&1 | grep -v '^vork: '
