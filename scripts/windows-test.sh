#!/usr/bin/env bash
# The Windows program under Wine: cross-builds vork.exe, vork.com and the
# unit tests (windows/build), looks at the zip, runs the unit tests, runs the
# headless cases with both the Linux program and vork.exe and compares what
# they give, vork.com at cmd's prompt, then the real window under Xvfb (its
# fit, the message box, the drag, the waits) and the sound through WASAPI and
# through waveOut.
# Prints the wall time of each part.
#
#   scripts/windows-test.sh        (the Linux program: VORK_LINUX_BUILD, default build-test)
#
# Installs what it needs as root (the cross compiler, wine64, xvfb, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh packages g++-mingw-w64-x86-64-posix wine64 googletest xvfb xdotool \
  python3 libx11-6 libasound2 pulseaudio pulseaudio-utils util-linux

build=${VORK_WINDOWS_BUILD:-$root/build-windows}
linux_build=$(realpath -m "${VORK_LINUX_BUILD:-$root/build-test}")
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

# part NAME: ends the part before, printing its wall time, and begins NAME.
part_name=
part_began=0
part() {
  local now
  now=$(date +%s%N)
  if [ -n "$part_name" ]; then
    printf -- '-- %s: %d.%d s\n' "$part_name" $(((now - part_began) / 1000000000)) \
      $(((now - part_began) / 100000000 % 10))
  fi
  part_name=$1
  part_began=$now
  [ -z "$part_name" ] || echo "== $part_name"
}

part "the Linux program and the pictures"
if [ ! -e "$linux_build/CMakeCache.txt" ]; then
  cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# The Linux build draws the pictures the Windows build packs.
cmake --build "$linux_build" --target vork vork_assets vork_ico -j"$jobs"

part "the cross build"
VORK_NATIVE_BUILD=$linux_build VORK_WINDOWS_TESTS=ON windows/build "$build"

part "the zip"
version=$(sed -n 's/^project(vork VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tests/windows/zip_test.py "$build/vork-$version-windows-x64.zip" "$version" "$linux_build/vork"

export WINE=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
wineserver=$(dirname "$WINE")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
# One server for every headless start (each would otherwise start its own),
# ended before the window tests: a session keeps the display it began on,
# and these have none.
trap '"$wineserver" -k 2>/dev/null || true' EXIT
part "the Wine prefix"
unset DISPLAY
mkdir -p "$WINEPREFIX"
"$wineserver" -p
# The prefix is made once, on the first start (some seconds).
"$WINE" cmd /c exit 0 >/dev/null 2>&1 || true

part "unit tests under Wine"
"$WINE" "$build/cross/tests/windows/vork_unit_tests.exe" --gtest_brief=1

part "headless runs: Linux and Windows side by side"
tests/windows/compare_headless.sh "$linux_build/vork" "$build/cross/vork/vork.exe" \
  "$build/cross/vork" "$build/compare"

part "vork.com at the command prompt"
tests/windows/console_test.py "$linux_build/vork" "$build/cross/vork" "$build/console"
# The server may have ended by itself already (it outlives its last client
# by a few seconds).
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w

part "the window under Xvfb and Wine"
tests/windows/window_test.py "$linux_build/vork" "$build/cross/vork/vork.exe" \
  "$build/cross/vork" "$build/window"

part "the window's fit, the missing pictures, the drag and the waits"
tests/windows/window_cases_test.py "$linux_build/vork" "$build/cross/vork/vork.exe" \
  "$build/cross/vork" "$build/window-cases" "$build/cross/tests/windows/vork_window_text.exe"

part "the sound through WASAPI, heard by a PulseAudio null sink"
tests/windows/sound_test.py "$linux_build/vork" "$build/cross/vork/vork.exe" \
  "$build/cross/vork" "$build/sound"
part "the sound through waveOut, where WASAPI does not open"
tests/windows/sound_test.py "$linux_build/vork" "$build/cross/vork/vork.exe" \
  "$build/cross/vork" "$build/sound-waveout" waveout
part ""
