#!/usr/bin/env bash
# debian/ keeps to the project: its changelog's top entry is for the
# project's version with a Debian revision, and its copyright is the one the
# install puts in place (packaging/copyright), word for word.
# Usage: debian_test.sh SOURCE_DIR PROJECT_VERSION
set -euo pipefail
src=$1
version=$2
top=$(sed -n '1s/^vork (\([^)]*\)) .*/\1/p' "$src/debian/changelog")
[ "${top%-*}" = "$version" ] && [ "$top" != "$version" ] ||
  { echo "debian/changelog's top entry is $top, the project is $version (want $version-N)" >&2; exit 1; }
cmp "$src/debian/copyright" "$src/packaging/copyright" ||
  { echo "debian/copyright is not packaging/copyright" >&2; exit 1; }
