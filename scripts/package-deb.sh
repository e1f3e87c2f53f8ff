#!/usr/bin/env bash
# Builds the Debian package vork_VERSION_ARCH.deb from an install tree, the
# way Debian's games are laid out: /usr/games/vork, the pictures in
# /usr/share/games/vork, the menu entry, icons, AppStream metadata, manual
# page, copyright and changelog. Depends is computed from the binary by
# dpkg-shlibdeps. Built with Debian's hardening flags; every date in it is the
# changelog's, so that the same sources make the same package.
#
# Usage: scripts/package-deb.sh [OUT_DIR]   (default: the source tree's top folder)
# Build folder: $VORK_DEB_BUILD (default build-deb). Prints the package's path.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
top=$(pwd)
out=$(cd "$here" && realpath -m "${1:-$top}")
build=${VORK_DEB_BUILD:-build-deb}

scripts/deps.sh build
scripts/deps.sh packages dpkg-dev

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DVORK_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DVORK_DATA_SUBDIR=games/vork \
  >/dev/null
cmake --build "$build" -j"${VORK_JOBS:-$(nproc)}" >/dev/null

root="$build/deb-root"
rm -rf "$root"
DESTDIR="$top/$root" cmake --install "$build" >/dev/null
# As Debian's own tools strip a program: symbols and the compiler's notes.
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$root/usr/games/vork"
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/games/vork"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
maintainer=$(sed -n 's/^VORK_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
homepage=$(sed -n 's/^VORK_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)

# dpkg-shlibdeps reads the package's name from a debian/control of its own.
work="$build/deb-shlibdeps"
rm -rf "$work"
mkdir -p "$work/debian"
printf 'Source: vork\n\nPackage: vork\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -e"$top/$root/usr/games/vork" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

mkdir -p "$root/DEBIAN"
installed_size=$(du -sk --apparent-size --exclude=DEBIAN "$root" | cut -f1)
cat >"$root/DEBIAN/control" <<CONTROL
Package: vork
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $installed_size
Depends: $depends
Section: games
Priority: optional
Homepage: $homepage
Description: arcade game: guard the plants, shoot down the Flyer's Payload
 Seven plant columns stand on the ground, and every wave twenty Drops rain
 in from the upper corners: a Drop that lands on a column burns it down.
 When the last Drop is out, the Flyer crosses the sky and lets go of its
 Payload. Steer the Crosshair with the keypad, the arrow keys or a game
 controller and shoot the Payload before it lands.
 .
 Every plant segment still standing when a wave is cleared scores a point,
 the surviving columns grow, and the next wave comes faster and denser.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

# The same sources make the same package: every date is the changelog's.
SOURCE_DATE_EPOCH=$(date -d "$(zcat "$root/usr/share/doc/vork/changelog.gz" |
  sed -n 's/^ -- .*>  //p' | head -1)" +%s)
export SOURCE_DATE_EPOCH
find "$root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

mkdir -p "$out"
deb="$out/vork_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
