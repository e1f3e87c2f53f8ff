#!/usr/bin/env bash
# Debian's own build of a release, as a maintainer would check it: in a clean
# Debian 12 system (mmdebstrap, --variant=buildd) the source package that
# scripts/release.sh makes is unpacked, its Build-Depends alone installed,
# and dpkg-buildpackage builds it as an ordinary user with no display and
# its test suite in dh_auto_test; then lintian on the source and binary
# packages (no error, no warning) and the autopkgtest (null runner, inside
# that system, installing the package with apt). Not in the full run
# (`./test.sh debian`); it needs root.
#
# Usage: scripts/package-chroot.sh [TAG]   (default: HEAD, as a release would be made of it)
# VORK_CHROOT_ROOT: the system's folder (default /var/tmp/vork-debian-build), removed at
# the end. VORK_CHROOT_SOURCES: the package sources file handed to mmdebstrap (default
# /etc/apt/sources.list.d/debian.sources when there is one, else deb.debian.org).
# VORK_CHROOT_CORES: cores to build on (taskset list, e.g. 0,1). Logs: build-debian/.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
[ "$(id -u)" -eq 0 ] || { echo "package-chroot: needs root (mmdebstrap, mount, chroot)" >&2; exit 1; }
scripts/deps.sh packages mmdebstrap dpkg-dev

root=${VORK_CHROOT_ROOT:-/var/tmp/vork-debian-build}
logs=$top/build-debian
mkdir -p "$logs"
mounted=()
cleanup() {
  local m
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || true; done
  # only what nothing is mounted in any more
  if ! grep -q " $root/" /proc/self/mounts; then rm -rf "$root"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -n "${1:-}" ]; then
  made=$(scripts/release.sh "$1" "$logs/release")
else
  made=$(VORK_RELEASE_COMMIT=1 scripts/release.sh HEAD "$logs/release")
fi
dsc=$(echo "$made" | grep '\.dsc$')
tarball=$(echo "$made" | grep '\.tar\.gz$')
source=$(sed -n 's/^Source: //p' "$dsc")
version=$(sed -n 's/^Version: //p' "$dsc")
echo "package-chroot: $(basename "$tarball") and $(basename "$dsc")"

sources=${VORK_CHROOT_SOURCES:-}
if [ -z "$sources" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sources=/etc/apt/sources.list.d/debian.sources
fi
[ -e "$root" ] && { echo "package-chroot: $root is in the way" >&2; exit 1; }
start=$SECONDS
mmdebstrap --variant=buildd bookworm "$root" ${sources:+"$sources"} >"$logs/system.log" 2>&1 ||
  { tail -20 "$logs/system.log" >&2; echo "package-chroot: mmdebstrap failed" >&2; exit 1; }
echo "package-chroot: the system in $((SECONDS - start)) s"
for m in proc dev dev/pts; do
  mount --bind "/$m" "$root/$m"
  mounted+=("$root/$m")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

mkdir -p "$root/build"
cp "$dsc" "$logs/release/${source}_${version%-*}.orig.tar.gz" "$logs/release/${source}_$version.debian.tar.xz" "$root/build/"
in_root useradd -m builder
chroot "$root" chown -R builder /build
in_root su builder -c "cd /build && dpkg-source -x $(basename "$dsc") $source" >"$logs/build.log" 2>&1
# (mmdebstrap leaves no package lists behind)
in_root apt-get -q update >"$logs/build-dep.log" 2>&1
in_root apt-get -q -y build-dep "/build/$source" >>"$logs/build-dep.log" 2>&1 ||
  { tail -20 "$logs/build-dep.log" >&2; echo "package-chroot: apt-get build-dep failed" >&2; exit 1; }
start=$SECONDS
in_root su builder -c "cd /build/$source && ${VORK_CHROOT_CORES:+taskset -c $VORK_CHROOT_CORES} dpkg-buildpackage -us -uc" \
  >>"$logs/build.log" 2>&1 ||
  { tail -40 "$logs/build.log" >&2; echo "package-chroot: dpkg-buildpackage failed (log: $logs/build.log)" >&2; exit 1; }
echo "package-chroot: dpkg-buildpackage with the test suite in $((SECONDS - start)) s:" \
  "$(grep -E 'tests passed' "$logs/build.log" | tail -1)"

in_root apt-get -q -y install --no-install-recommends lintian autopkgtest >"$logs/tools.log" 2>&1
changes=/build/${source}_${version}_$(dpkg --print-architecture).changes
in_root su builder -c "lintian --fail-on error,warning --info $changes" >"$logs/lintian.txt" 2>&1 || true
cat "$logs/lintian.txt"
if grep -qE '^[EW]: ' "$logs/lintian.txt"; then
  echo "package-chroot: lintian reports errors or warnings" >&2
  exit 1
fi
echo "package-chroot: lintian on the source and binary packages: no error, no warning"

deb=/build/${source}_${version}_$(dpkg --print-architecture).deb
in_root autopkgtest --no-built-binaries "$deb" "/build/$source" -- null >"$logs/autopkgtest.log" 2>&1 ||
  { cat "$logs/autopkgtest.log" >&2; echo "package-chroot: autopkgtest failed" >&2; exit 1; }
grep -E '^[a-z-]+ +(PASS|FAIL|SKIP)' "$logs/autopkgtest.log"
echo "package-chroot: all checks passed"
