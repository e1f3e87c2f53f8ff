#!/usr/bin/env bash
# The manual page describes every option that `vork --help` prints, and it
# renders without groff warnings.
# Usage: man_page_test.sh VORK_BINARY MAN_PAGE
set -euo pipefail
vork=$1
page=$2
rendered=$(MANWIDTH=100 MANPAGER=cat man --warnings -l "$page" 2>"${TMPDIR:-/tmp}/vork-man-warnings.$$")
warnings=$(cat "${TMPDIR:-/tmp}/vork-man-warnings.$$")
rm -f "${TMPDIR:-/tmp}/vork-man-warnings.$$"
if [ -n "$warnings" ]; then
  echo "the manual page renders with warnings:" >&2
  echo "$warnings" >&2
  exit 1
fi
options=$("$vork" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "--help names no option" >&2; exit 1; }
missing=0
for option in $options; do
  if ! grep -qF -- "$option" <<<"$rendered"; then
    echo "the manual page does not describe $option" >&2
    missing=1
  fi
done
# The command words that --help names are there too.
for word in $("$vork" --help | sed -n 's/^WORD is.*: //p' | tr -d ',.' | sed 's/ or / /'); do
  grep -qw -- "$word" <<<"$rendered" || { echo "the manual page lacks $word" >&2; missing=1; }
done
exit "$missing"
