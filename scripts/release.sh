#!/usr/bin/env bash
# The release tarball vork-VERSION.tar.gz of a tag, and its .sha256: git
# archive of the tagged tree under vork-VERSION/, every file dated by the
# tag's commit and gzip without a name or time, so that the same tag makes
# the same bytes anywhere. The Debian source package is built from it
# (HACKING.md, "How to make a release").
#
# Usage: scripts/release.sh [TAG [OUT_DIR]]   (default: vVERSION of CMakeLists.txt, the top folder)
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
top=$(pwd)
version=$(sed -n 's/^project(vork VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
tag=${1:-v$version}
out=$(cd "$here" && realpath -m "${2:-$top}")
git rev-parse -q --verify "refs/tags/$tag" >/dev/null ||
  { echo "release: no tag $tag (git tag -a $tag)" >&2; exit 1; }
# The version is the tagged tree's, which need not be the working tree's.
tagged=$(git show "$tag:CMakeLists.txt" | sed -n 's/^project(vork VERSION \([0-9.]*\) .*/\1/p')
[ "$tag" = "v$tagged" ] || { echo "release: $tag holds version $tagged" >&2; exit 1; }
debian=$(git show "$tag:debian/changelog" | sed -n '1s/^vork (\([^)-]*\)-[^)]*).*/\1/p')
[ "$debian" = "$tagged" ] || { echo "release: debian/changelog of $tag is for $debian" >&2; exit 1; }

name="vork-$tagged"
mkdir -p "$out"
git -c tar.umask=0022 archive --format=tar --prefix="$name/" "$tag" | gzip -9n >"$out/$name.tar.gz.part"
mv "$out/$name.tar.gz.part" "$out/$name.tar.gz"
(cd "$out" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "$out/$name.tar.gz"
