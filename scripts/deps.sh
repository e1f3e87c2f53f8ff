#!/usr/bin/env bash
# Makes sure the Debian packages that vork needs are installed: as root it
# installs the missing ones, otherwise it prints the command that would.
# Usage: scripts/deps.sh build|test, or scripts/deps.sh packages NAME...;
# scripts/deps.sh web-engines prints the names of the web stage's engines.
set -euo pipefail

build_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev)
# The page test's other browser engines and Firefox's sound device.
web_engine_packages=(firefox-esr webkit2gtk-driver pulseaudio pulseaudio-utils xvfb xauth)
test_packages=(man-db googletest libgtest-dev netpbm clang clang-format clang-tidy libclang-rt-14-dev libbenchmark-dev libsdl2-image-dev xvfb xdotool x11-utils openbox)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  packages) shift; wanted=("$@") ;;
  web-engines) echo "${web_engine_packages[*]}"; exit 0 ;;
  *) echo "usage: $0 build|test|web-engines|packages NAME..." >&2; exit 2 ;;
esac
[ ${#wanted[@]} -eq 0 ] && exit 0

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # Wait for another install to let go of the package lock rather than fail
  # beside it.
  lock=(-o DPkg::Lock::Timeout=600)
  # What apt says goes to standard error: a caller's standard output stays
  # its own (the package command prints the package's path there).
  apt-get "${lock[@]}" update >&2
  apt-get "${lock[@]}" install -y --no-install-recommends "${missing[@]}" >&2
else
  echo "vork needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get -o DPkg::Lock::Timeout=600 install -y ${missing[*]}" >&2
  exit 1
fi
