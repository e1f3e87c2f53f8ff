#!/usr/bin/env bash
# The layer check passes on the tree as it is, and fails on each kind of
# planted fault: an include upward, one sideways between subsystems, one
# between back ends, and a folder with no layer.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/scripts/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$root/src" >/dev/null

plant() {  # plant FILE LINE: copy of src with LINE added to FILE; the check must fail
    rm -rf "$work/src"
    cp -r "$root/src" "$work/src"
    mkdir -p "$(dirname "$work/src/$1")"
    printf '%s\n' "$2" >>"$work/src/$1"
    if "$check" "$work/src" >"$work/out" 2>&1; then
        echo "FAILED: the check passed with '$2' in $1" >&2
        exit 1
    fi
    grep -q "$1" "$work/out" || { echo "FAILED: the fault in $1 is not named" >&2; exit 1; }
}

plant display/display.h '#include "round/round_state.h"'
plant host/host.h '#include "shell/program.h"'
plant host/wait.cpp '#include "host/sdl/sdl_host.h"'
plant sound/tone_player.cpp '#include "input/keyboard.h"'
plant host/sdl/presenter.cpp '#include "host/headless/script.h"'
plant round/drops.cpp '#include "shell/program.h"'
plant extra/thing.cpp '#include "host/host.h"'
echo "layer check: passes on the tree, fails on every planted fault"
