#!/usr/bin/env bash
# The package's copyright file is in Debian's machine-readable format and its
# licence text is the source tree's LICENSE, word for word.
# Usage: copyright_test.sh COPYRIGHT LICENSE
set -euo pipefail
copyright=$1
license=$2
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  { echo "not a machine-readable copyright file" >&2; exit 1; }
grep -q '^Files: \*$' "$copyright" || { echo "no Files: * paragraph" >&2; exit 1; }
words() { tr -s ' \n' '\n\n' | grep -vx '\.' | grep -v '^$'; }
if ! diff <(sed -n '/^ Permission is hereby granted/,$p' "$copyright" | words) \
  <(sed -n '/^Permission is hereby granted/,$p' "$license" | words); then
  echo "the copyright file's licence text is not LICENSE's" >&2
  exit 1
fi
