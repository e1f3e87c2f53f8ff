#!/usr/bin/env bash
# Builds vork with its tests and runs them, stage by stage.
#
#   ./test.sh              the full run (what CI runs, through .ci/run)
#   ./test.sh quick        build and ctest alone: the everyday loop
#   ./test.sh STAGE...     the named stages, in the order given ("quick" and
#                          "full" stand for their stages: ./test.sh quick web)
#   ./test.sh list         the stages and what each does
#   ./test.sh fresh        the README's commands on a clean Debian 12 in a
#                          chroot (not in the full run: it fetches a whole
#                          system and runs a full run inside it)
#   ./test.sh debian       Debian's build of the release tarball with its tests
#                          on a clean Debian 12, lintian and the autopkgtest there
#
# Every stage but deps uses the test build, build-test, which the build
# stage makes; the others keep build folders of their own (see each script).
# At the end a table gives each stage's wall time.
#
# To add a stage: write a function stage_NAME, give it a line in `about`,
# and put NAME in `full_run` where it belongs (or in `other_stages`, when it
# runs only when named).
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
# Absolute, so that the scripts a stage calls may change folder.
build=$PWD/build-test

declare -A about
about[deps]="installs the Debian packages the tests need (as root)"
about[format]="the C++ sources as .clang-format has them; clang-tidy's names and bug-prone checks on the files a change touches"
about[build]="configures and builds $build: the game, its tools and the tests"
about[ctest]="the suite: unit tests and whole-program runs of the game"
about[layers]="the layer rule: which folder of src/ may include which"
about[soak]="a short soak: random play checked after every frame"
about[package]="the Debian package: built, lintian, installed with apt, run, removed"
about[web]="the game in a browser page in headless Chromium, against the desktop run"
about[windows]="vork.exe cross-built with MinGW-w64, under Wine: unit tests, headless runs against Linux, sound, window (build-windows)"
about[asan]="the suite and a soak under AddressSanitizer and UBSan (build-asan)"
about[tsan]="the sound and SDL tests under ThreadSanitizer (build-tsan)"
about[fuzz]="a minute of fuzzing the image reader (build-fuzz)"
about[bench]="the benchmark table: measured, not judged"
about[fresh]="the README's ./play.sh and test command on a clean Debian 12 in a chroot, as root"
about[debian]="dpkg-buildpackage of the release's source package on a clean Debian 12, its tests, lintian, autopkgtest (as root)"

# The full run, in order. A name ending in & runs in the background beside
# the stages after it (its output goes to $build/stage-NAME.log and is shown
# when it ends); `wait` waits for those. The web stage only reads the test
# build, so it runs while the sanitizer and fuzz builds use folders of their
# own (the package stage installs with apt, as web-test.sh may, so it runs
# before); the benchmarks measure speed, so they run alone at the end.
full_run=(deps format build ctest layers soak package windows "web&" asan tsan fuzz wait bench)
# With fewer than four cores there are none to spare for a stage beside the
# builds: the web stage then runs in its turn like the others, so that neither
# it nor the sanitizer builds run on a starved machine.
if [ "$jobs" -lt 4 ]; then
    full_run=("${full_run[@]/#web&/web}")
fi
quick_run=(build ctest)
# Stages that run only when named: the full run inside a fresh system takes
# 13 to 25 minutes and fetches the system first; Debian's build of the
# release fetches one too.
other_stages=(fresh debian)

# A unity build (each folder's files compiled a few at a time as one) halves
# the build from nothing; the package build (scripts/package-deb.sh) compiles
# the game's files one by one, so a header that leans on another's includes
# still shows there.
configure_test_build() {
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORK_BUILD_TESTS=ON \
        -DVORK_WERROR=ON -DCMAKE_UNITY_BUILD=ON >/dev/null
}

stage_deps() { scripts/deps.sh test; }
stage_format() { scripts/check-format.sh && scripts/check-tidy.sh; }
stage_build() {
    configure_test_build
    cmake --build "$build" -j"$jobs"
}
stage_ctest() { ctest --test-dir "$build" --output-on-failure -j"$jobs"; }
stage_layers() { scripts/check-layers.sh; }
stage_soak() { VORK_SOAK_BUILD=$build scripts/soak.sh 200000; }
stage_package() { scripts/package-test.sh; }
# The web build's native part (the pictures, the binary the page is compared
# with) is the test build: web-test.sh builds there only what is missing.
stage_web() {
    configure_test_build
    VORK_NATIVE_BUILD=$build scripts/web-test.sh
}
# The headless runs of vork.exe are compared with the test build's program.
stage_windows() {
    configure_test_build
    VORK_LINUX_BUILD=$build scripts/windows-test.sh
}
stage_asan() { scripts/sanitizers.sh asan; }
stage_tsan() { scripts/sanitizers.sh tsan; }
stage_fuzz() { scripts/fuzz.sh 60; }
stage_bench() { VORK_BENCH_BUILD=$build scripts/bench.sh; }
# Its logs go beside the other stages' (VORK_FRESH_LOGS, if set, elsewhere).
stage_debian() { scripts/package-chroot.sh; }
stage_fresh() { VORK_FRESH_LOGS=${VORK_FRESH_LOGS:-$build} scripts/fresh-debian.sh; }

# --- running them ---------------------------------------------------------

timings=()
background=()  # "NAME PID" of each stage running in the background
current=""     # the stage running in the foreground

run_stage() {  # run_stage NAME: runs it in the foreground, timed
    local name=$1 start
    start=$(date +%s)
    current=$name
    echo "== test.sh: $name (${about[$name]})"
    "stage_$name"
    current=""
    timings+=("$name $(($(date +%s) - start))")
}

start_background() {  # start_background NAME: runs it beside what follows
    local name=$1 log=$build/stage-$1.log
    mkdir -p "$build"
    echo "== test.sh: $name, in the background (${about[$name]}; output in $log)"
    # In a process group of its own, so that a failure elsewhere stops all
    # of it.
    set -m
    (
        start=$(date +%s)
        "stage_$name"
        echo "$(($(date +%s) - start))" >"$log.seconds"
    ) </dev/null >"$log" 2>&1 &
    background+=("$name $!")
    set +m
}

wait_background() {
    local entry name pid log failed=0
    for entry in ${background[@]+"${background[@]}"}; do
        name=${entry% *}
        pid=${entry#* }
        log=$build/stage-$name.log
        current=$name
        if wait "$pid"; then
            echo "== test.sh: $name (background) passed; its output:"
            cat "$log"
            timings+=("$name $(cat "$log.seconds") (background)")
        else
            echo "== test.sh: $name (background) FAILED; its output:" >&2
            cat "$log" >&2
            failed=1
        fi
    done
    background=()
    [ "$failed" -eq 0 ] && current=""
    [ "$failed" -eq 0 ]
}

print_timings() {
    local entry
    for entry in ${timings[@]+"${timings[@]}"}; do
        printf '   %-8s %s\n' "${entry%% *}" "${entry#* }"
    done
    printf '   %-8s %s\n' total "$(($(date +%s) - total_start))"
}

on_exit() {
    local status=$? entry
    for entry in ${background[@]+"${background[@]}"}; do
        kill -- "-${entry#* }" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ] && [ -n "$current" ]; then
        echo "== test.sh: stage $current FAILED; wall time of the stages that passed, in seconds" >&2
        print_timings >&2
    fi
}
total_start=$(date +%s)
trap on_exit EXIT

if [ "${1:-}" = list ]; then
    for name in "${full_run[@]}"; do
        name=${name%&}
        [ "$name" = wait ] || printf '%-8s %s\n' "$name" "${about[$name]}"
    done
    for name in "${other_stages[@]}"; do
        printf '%-8s %s (not in the full run: ./test.sh %s)\n' "$name" "${about[$name]}" "$name"
    done
    exit 0
fi
stages=()
[ $# -eq 0 ] && set -- full
for arg in "$@"; do
    case $arg in
        full) stages+=("${full_run[@]}") ;;
        quick) stages+=("${quick_run[@]}") ;;
        wait) stages+=(wait) ;;
        *)
            if [ -z "${about[${arg%&}]+set}" ]; then
                echo "test.sh: no stage '$arg' (./test.sh list names them)" >&2
                exit 2
            fi
            stages+=("$arg")
            ;;
    esac
done

for name in "${stages[@]}"; do
    case $name in
        wait) wait_background ;;
        *\&) start_background "${name%&}" ;;
        *) run_stage "$name" ;;
    esac
done
wait_background

echo
echo "== test.sh: every stage passed; wall time of each, in seconds"
print_timings
