#!/usr/bin/env bash
# Builds the Debian package vork_VERSION_ARCH.deb from the source tree as it
# is (uncommitted changes too) with dpkg-buildpackage -b and debian/: a copy
# of the tree in the build folder, so that the tree itself stays clean.
# Debian's own build of a release starts from the release tarball instead
# (HACKING.md, "How to make a release").
#
# Usage: scripts/package-deb.sh [OUT_DIR]   (default: the source tree's top folder)
# Build folder: $VORK_DEB_BUILD (default build-deb). Prints the package's path.
# DEB_BUILD_OPTIONS=nocheck leaves out the build's own suite (dh_auto_test).
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
top=$(pwd)
out=$(cd "$here" && realpath -m "${1:-$top}")
build=$(realpath -m "${VORK_DEB_BUILD:-build-deb}")
# What the package holds gets its modes from debhelper; what is built on the
# way is made the ordinary way whatever the caller's umask.
umask 022

scripts/deps.sh packages dpkg-dev debhelper
# The build dependencies as debian/control names them (nocheck: without the
# tests' own).
missing=$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
  sed 's/([^)]*)//g; s/ *| *[^ ]*//g; s/:[a-z]*//g') || true
# shellcheck disable=SC2086
[ -z "$missing" ] || scripts/deps.sh packages $missing

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
src="$build/vork-$upstream"
rm -rf "$src"
mkdir -p "$src"
# The tree's files, committed or not, that git does not ignore; in an
# unpacked release tarball, all but the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    (while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done) |
    tar -c --null -T - | tar -x -C "$src"
else
  tar -c --exclude='./build*' --exclude='./obj-*' . | tar -x -C "$src"
fi

# debhelper sets HOME to a folder of its own: ccache keeps its usual one.
if command -v ccache >/dev/null; then
  CCACHE_DIR=$(ccache -k cache_dir)
  export CCACHE_DIR
fi
(cd "$src" && dpkg-buildpackage -b -us -uc -j"${VORK_JOBS:-$(nproc)}") >"$build/dpkg-buildpackage.log" 2>&1 ||
  { tail -50 "$build/dpkg-buildpackage.log" >&2; echo "package-deb: dpkg-buildpackage failed (log: $build/dpkg-buildpackage.log)" >&2; exit 1; }

deb="vork_${version}_${arch}.deb"
mkdir -p "$out"
[ "$build/$deb" -ef "$out/$deb" ] || cp "$build/$deb" "$out/$deb"
echo "$out/$deb"
