#!/usr/bin/env bash
# The Windows program under Wine: cross-builds vork.exe and the unit tests
# (windows/build), runs the unit tests, runs the headless cases with both the
# Linux program and vork.exe and compares what they give, then the sound
# through waveOut and the real window under Xvfb.
#
#   scripts/windows-test.sh        (the Linux program: VORK_LINUX_BUILD, default build-test)
#
# Installs what it needs as root (the cross compiler, wine64, xvfb, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh packages g++-mingw-w64-x86-64-posix wine64 googletest xvfb xdotool x11-apps \
  netpbm python3 libx11-6 libasound2

build=${VORK_WINDOWS_BUILD:-$root/build-windows}
linux_build=${VORK_LINUX_BUILD:-$root/build-test}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

VORK_WINDOWS_TESTS=ON windows/build "$build"
if [ ! -x "$linux_build/vork" ]; then
  cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$linux_build" --target vork -j"$jobs"

export WINE=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
# The prefix is made once, on the first start (some seconds).
"$WINE" cmd /c exit 0 >/dev/null 2>&1 || true

echo "== unit tests under Wine"
"$WINE" "$build/cross/tests/windows/vork_unit_tests.exe" --gtest_brief=1

echo "== headless runs: Linux and Windows side by side"
tests/windows/compare_headless.sh "$linux_build/vork" "$build/cross/vork/vork.exe" \
  "$build/cross/vork" "$build/compare"

echo "== the window under Xvfb and Wine"
tests/windows/window_test.py "$linux_build/vork" "$build/cross/vork/vork.exe" \
  "$build/cross/vork" "$build/window"

echo "== the sound through waveOut, captured by ALSA's file device"
tests/windows/sound_test.py "$build/cross/vork/vork.exe" "$build/cross/vork" "$build/sound"
