#!/usr/bin/env bash
# The C++ sources keep to .clang-format: lists every file clang-format would
# change and fails if there is one.
#
#   scripts/check-format.sh          check (exit 0 clean, 1 otherwise)
#   scripts/check-format.sh --fix    rewrite the files in place instead
#
# Needs clang-format (Debian's, version 14; scripts/deps.sh test installs it).
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "check-format: $format not found (scripts/deps.sh test installs it)" >&2
  exit 2
fi

mapfile -d '' files < <(find src tests tools bench fuzz -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print0 | sort -z)

if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
  exit 0
fi

# One run over every file; its complaints name the files ("FILE:LINE:COL: error").
if report=$("$format" --dry-run -Werror "${files[@]}" 2>&1); then
  exit 0
fi
bad=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error.*/\1/p' | sort -u)
if [ -z "$bad" ]; then
  printf '%s\n' "$report" >&2
else
  printf 'not formatted: %s\n' $bad >&2
  echo "(scripts/check-format.sh --fix rewrites them)" >&2
fi
exit 1
