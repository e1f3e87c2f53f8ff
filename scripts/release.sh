#!/usr/bin/env bash
# The release of a tag: the tarball vork-VERSION.tar.gz and its .sha256, and
# the Debian source package built from it (vork_VERSION-REV.dsc with the
# tarball as its .orig.tar.gz and debian/ as its .debian.tar.xz).
#
# The tarball is git archive of the tagged tree under vork-VERSION/, without
# debian/ (Debian adds its own), every file dated by the tagged commit and
# gzip writing no name or time, so that the same tag makes the same bytes
# anywhere (HACKING.md, "How to make a release").
#
# Usage: scripts/release.sh [TAG [OUT_DIR]]
#   TAG defaults to vVERSION of CMakeLists.txt, OUT_DIR to build-release.
#   VORK_RELEASE_COMMIT=1 takes any commit in place of a tag (the package
#   test makes the source package of HEAD this way).
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
top=$(pwd)
project_version() { sed -n 's/^project(vork VERSION \([0-9.]*\) .*/\1/p'; }
tag=${1:-v$(project_version <CMakeLists.txt)}
out=$(cd "$here" && realpath -m "${2:-$top/build-release}")
fail() { echo "release: $*" >&2; exit 1; }

if [ "${VORK_RELEASE_COMMIT:-}" = 1 ]; then
  git rev-parse -q --verify "$tag^{commit}" >/dev/null || fail "no commit $tag"
else
  git rev-parse -q --verify "refs/tags/$tag" >/dev/null || fail "no tag $tag (git tag -a $tag)"
fi
# The version is the tagged tree's, which need not be the working tree's.
version=$(git show "$tag:CMakeLists.txt" | project_version)
[ "${VORK_RELEASE_COMMIT:-}" = 1 ] || [ "$tag" = "v$version" ] || fail "$tag holds version $version"
debian_version=$(git show "$tag:debian/changelog" | sed -n '1s/^vork (\([^)]*\)).*/\1/p')
[ "${debian_version%-*}" = "$version" ] || fail "debian/changelog of $tag is for $debian_version"

name="vork-$version"
mkdir -p "$out"
git -c tar.umask=0022 archive --format=tar --prefix="$name/" "$tag" -- . ':(exclude)debian' |
  gzip -9n >"$out/$name.tar.gz.part"
mv "$out/$name.tar.gz.part" "$out/$name.tar.gz"
(cd "$out" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "$out/$name.tar.gz"

# The source package: the tarball unpacked, the tag's debian/ added.
if command -v dpkg-source >/dev/null; then
  unpacked=$(mktemp -d "$out/.source.XXXXXX")
  trap 'rm -rf "$unpacked"' EXIT
  tar -xzf "$out/$name.tar.gz" -C "$unpacked"
  git -c tar.umask=0022 archive --format=tar "$tag" debian | tar -x -C "$unpacked/$name"
  cp "$out/$name.tar.gz" "$out/vork_$version.orig.tar.gz"
  cp "$out/$name.tar.gz" "$unpacked/vork_$version.orig.tar.gz"
  (cd "$unpacked" && dpkg-source -b --compression=xz "$name" >/dev/null)
  mv "$unpacked/vork_$debian_version.debian.tar.xz" "$unpacked/vork_$debian_version.dsc" "$out/"
  echo "$out/vork_$debian_version.dsc"
else
  echo "release: no dpkg-source (dpkg-dev): the Debian source package is not made" >&2
fi
