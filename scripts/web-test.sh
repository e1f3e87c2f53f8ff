#!/usr/bin/env bash
# The game in a browser page: builds the web version (web/build) and the
# desktop program, then plays the page in headless Chromium (and the core of a
# visit in Firefox ESR and WebKitGTK, see tests/web/engines.mjs): screenshots
# against the desktop program's headless snapshots, the sound after the
# page's last audio node, the start screen, a gamepad and touch. Then once
# more with a fault planted in the served page (the canvas hidden, the
# speaker silent), where the test has to fail. (The web host's unit tests,
# tests/web/*_test.cpp, are part of ctest.)
#
# Needs Debian's emscripten, chromium, firefox-esr, webkit2gtk-driver,
# pulseaudio (a null sink is Firefox's sound device), xvfb (WebKitGTK's
# MiniBrowser wants a display), nodejs and npm (as root the missing ones are
# installed), the desktop build's packages (scripts/deps.sh test), and the
# npm registry once, for playwright-core, puppeteer-core and
# selenium-webdriver (web/package.json, pinned in web/package-lock.json). VORK_NATIVE_BUILD
# names a configured desktop build folder to use for the pictures and the
# desktop program (./test.sh passes its test build); without it, one of its
# own is made under the web build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

missing=()
command -v em++ >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
scripts/deps.sh packages ${missing[@]+"${missing[@]}"} $(scripts/deps.sh web-engines)

# The oldest Node.js that playwright-core runs on, as web/package.json says
# (">=18": Debian 12's nodejs).
needed=$(node -p 'require("./web/package.json").engines.node.replace(/^>=/, "")')
found=$(node -p 'process.versions.node')
if [ "${found%%.*}" -lt "${needed%%.*}" ]; then
  echo "web-test: the page test needs Node.js $needed or newer (for playwright-core, web/package.json);" \
    "$(command -v node) is $found" >&2
  exit 1
fi

if [ ! -d web/node_modules/playwright-core ] || [ ! -d web/node_modules/puppeteer-core ] ||
  [ ! -d web/node_modules/selenium-webdriver ] || [ web/package-lock.json -nt web/node_modules ]; then
  (cd web && npm ci --no-audit --no-fund)
  touch web/node_modules
fi

work=${VORK_WEB_BUILD_DIR:-$root/build-web}
export VORK_WEB_BUILD_DIR=$work
jobs=$(nproc 2>/dev/null || echo 2)

native=$(realpath -m "${VORK_NATIVE_BUILD:-$work/native}")
web/build "$work/site"
cmake --build "$native" --target vork -j"$jobs"

export VORK_WEB_SITE=$work/site
export VORK_BINARY=$native/vork
export VORK_DATA=$native/share/vork
export VORK_WEB_ARTIFACTS=$work/artifacts
rm -rf "$VORK_WEB_ARTIFACTS"

# Firefox's sound device: a PulseAudio server of the test's own with a null
# sink (it plays in real time to nowhere), on a socket in the build folder.
# WebKitGTK's MiniBrowser gets a virtual display.
pulse=$work/pulse
rm -rf "$pulse"
mkdir -p "$pulse"
export PULSE_RUNTIME_PATH=$pulse PULSE_SERVER=unix:$pulse/socket
pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit --disable-shm \
  --load="module-native-protocol-unix socket=$pulse/socket" \
  --load="module-null-sink sink_name=vork_null" >"$pulse/log" 2>&1 &
pulse_pid=$!
xvfb=()
trap 'kill "$pulse_pid" 2>/dev/null || true' EXIT
for _ in $(seq 300); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$pulse_pid" 2>/dev/null || { cat "$pulse/log" >&2; exit 1; }
  sleep 0.1
done
pactl info >/dev/null
if [ -z "${DISPLAY:-}" ]; then
  # -noreset: the server would start afresh whenever its last client left
  # and turn away a browser connecting meanwhile.
  xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi
# Bounded: the page test takes about a minute when it passes.
timeout 900 ${xvfb[@]+"${xvfb[@]}"} node --test tests/web/page.test.mjs

# A page that shows or sounds nothing must not pass. The two planted runs
# go side by side: each waits out its limit before it fails.
planted() {
  local plant=$1 tests=$2 log=$work/plant-$1.log
  if VORK_WEB_PLANT=$plant VORK_WEB_TESTS=$tests VORK_WEB_ARTIFACTS=$work/artifacts-$plant \
    timeout 600 node --test tests/web/page.test.mjs >"$log" 2>&1; then
    echo "web-test: with the fault '$plant' planted the page test still passed (see $log)" >&2
    return 1
  fi
  if ! grep -q '^# fail [1-9]' "$log"; then
    echo "web-test: with the fault '$plant' planted the page test did not run (see $log)" >&2
    return 1
  fi
  echo "web-test: the planted fault '$plant' fails the test, as it should: $(grep -m1 '^ *error: ' "$log" | sed 's/^ *error: //')"
}
planted hidden-canvas '^the screen' >"$work/plant-hidden-canvas.out" &
hidden=$!
planted silent-speaker '^the sound' >"$work/plant-silent-speaker.out" &
silent=$!
status=0
wait "$hidden" || status=1
wait "$silent" || status=1
cat "$work/plant-hidden-canvas.out" "$work/plant-silent-speaker.out"
exit "$status"
