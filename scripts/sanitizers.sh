#!/usr/bin/env bash
# The whole test suite and a short soak built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the sound tests (the tone player and the
# audio stream that feeds it from another thread) built with ThreadSanitizer.
# Any report fails the run. Every whole-program run also checks the round's
# state after every frame.
#
#   scripts/sanitizers.sh [asan|tsan]...       both when none is named
#
# Each sanitizer has its own build directory (build-asan, build-tsan, or
# under VORK_SANITIZER_BUILDS); they are kept, so a second run rebuilds only
# what changed. The ThreadSanitizer build makes only the targets its tests use.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
root=${VORK_SANITIZER_BUILDS:-.}
wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=(asan tsan)

export VORK_CHECK_STATE=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# No window, no sound card: the SDL tests run on SDL's own dummy drivers.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Built once, run once: a unity build (each folder's files compiled as a few
# large ones) at -O1 with line tables only, which is what a sanitizer report
# needs, compiles in a quarter of the time of a RelWithDebInfo build.
configure() {
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
        -DVORK_SANITIZE="$2" >/dev/null
}

# ThreadSanitizer needs the address space laid out the way it expects; on
# kernels with more mmap randomisation than it knows, it runs without.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    no_aslr=(setarch "$(uname -m)" -R)
fi

for which in "${wanted[@]}"; do
    case $which in
        asan)
            dir=$root/build-asan
            configure "$dir" address,undefined
            cmake --build "$dir" -j"$jobs"
            ctest --test-dir "$dir" --output-on-failure -j"$jobs"
            echo "== a short soak under AddressSanitizer"
            "$dir/tools/soak/vork_soak" --frames 50000 --seed 7 >"$dir/soak.log" ||
                { cat "$dir/soak.log"; exit 1; }
            sed -n '/^soak:/,$p' "$dir/soak.log"
            ;;
        tsan)
            dir=$root/build-tsan
            configure "$dir" thread
            # The sound tests also play whole programs, so the game and its
            # pictures are built too; no other test program is.
            cmake --build "$dir" -j"$jobs" --target sound_tests host_sdl_tests vork vork_assets
            for t in sound_tests host_sdl_tests; do
                echo "== $t under ThreadSanitizer"
                (cd "$dir/tests" && "${no_aslr[@]}" "./$t" --gtest_brief=1)
            done
            ;;
        *)
            echo "usage: $0 [asan|tsan]..." >&2
            exit 2
            ;;
    esac
done
