#!/usr/bin/env bash
# The real window under Xvfb, whatever the program's file is called: its class
# is "vork" (the menu entry's StartupWMClass) and it carries the 48 x 48 icon.
# Usage: window_class_test.sh VORK_BINARY DATA_DIR WINDOW_MODULE
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=../window/x_session.sh
source "$here/../window/x_session.sh"
trap x_session_end EXIT

# A copy under another name: SDL would otherwise name the class after it.
# Its window module goes beside it, where a program outside the build tree
# and the installed place looks for it.
VORK="$x_dir/some-other-name"
cp "$1" "$VORK"
cp "$3" "$x_dir/"
data=$2

x_session_start
SDL_AUDIODRIVER=dummy x_game_start --data "$data"
x_game_window

class=$(xprop -id "$x_window" WM_CLASS)
if [[ $class != *'"vork", "vork"'* ]]; then
    echo "the window's class: $class" >&2
    exit 1
fi
# The icon may come a moment after the window.
has_icon() { xprop -id "$x_window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (48 x 48)'; }
x_wait_until has_icon || { echo "the window has no 48 x 48 icon" >&2; exit 1; }
