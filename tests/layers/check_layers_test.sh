#!/usr/bin/env bash
# The layer check passes on the tree as it is, and on a small tree of its own
# that takes every step the layers allow; it fails on each kind of fault
# planted in that small tree: an include upward, one sideways between
# subsystems (one of them spaced out), one between back ends, and a folder
# with no layer.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/scripts/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The small tree: FILE, then what it includes. Each folder the layers know
# reaches every folder it may reach, in the spellings the game's files use
# (a file beside it, spaces after the #, a system header).
small_tree() {
    cat <<'EOF'
host/host.h                 <cstdint>
host/wait.cpp               wait.h host/host.h
host/wait.h                 host/host.h
host/headless/script.h      host/host.h
host/headless/script.cpp    script.h host/headless/script.h host/wait.h
host/sdl/sdl_host.h         host/host.h
host/sdl/presenter.cpp      host/sdl/sdl_host.h host/host.h
host/web/web_host.cpp       host/web/web_host.h host/host.h
host/web/web_host.h         host/host.h
host/windows/win_host.cpp   host/host.h
host/replay/replay.cpp      host/replay/replay.h host/wait.h
host/replay/replay.h        host/host.h
display/display.h           host/host.h
display/display.cpp         display.h display/display.h host/wait.h
input/keyboard.h            host/host.h
input/keyboard.cpp          input/keyboard.h host/host.h
sound/tone_player.h         host/host.h
sound/tone_player.cpp       sound/tone_player.h host/wait.h
round/round_state.h         display/display.h input/keyboard.h sound/tone_player.h host/host.h
round/drops.cpp             round/round_state.h <vector>
shell/program.h             round/round_state.h host/host.h
shell/program.cpp           shell/program.h display/display.h input/keyboard.h sound/tone_player.h
app/desktop_main.cpp        shell/program.h host/sdl/sdl_host.h host/headless/script.h host/replay/replay.h
app/web_main.cpp            shell/program.h host/web/web_host.h round/round_state.h
EOF
}

make_small_tree() {  # make_small_tree DIR
    local file targets target n
    while read -r file targets; do
        mkdir -p "$(dirname "$1/$file")"
        n=0
        for target in $targets; do
            n=$((n + 1))
            case "$target" in
                '<'*) printf '#include %s\n' "$target" ;;
                *) if ((n % 2)); then printf '#include "%s"\n' "$target"; else printf '#  include "%s"\n' "$target"; fi ;;
            esac
        done >"$1/$file"
    done < <(small_tree)
}

# Every run has its own tree and output, and they all run at once.
runs=()
start() { "$@" & runs+=($!); }

passes() {  # passes TREE: the check passes on it
    local out=$work/run${#runs[@]}.out
    "$check" "$1" >"$out" 2>&1 || {
        echo "FAILED: the check fails on $1, which keeps to the layers:" >&2
        cat "$out" >&2
        return 1
    }
}

plant() {  # plant FILE LINE: the small tree with LINE added to FILE; the check must fail
    local tree=$work/run${#runs[@]}
    cp -r "$work/clean" "$tree"
    mkdir -p "$(dirname "$tree/$1")"
    printf '%s\n' "$2" >>"$tree/$1"
    if "$check" "$tree" >"$tree.out" 2>&1; then
        echo "FAILED: the check passed with '$2' in $1" >&2
        return 1
    fi
    grep -q "$1" "$tree.out" || { echo "FAILED: the fault in $1 is not named" >&2; return 1; }
}

make_small_tree "$work/clean"
start passes "$root/src"
start passes "$work/clean"
start plant display/display.h '#include "round/round_state.h"'
start plant host/host.h '#include "shell/program.h"'
start plant host/wait.cpp '#include "host/sdl/sdl_host.h"'
start plant sound/tone_player.cpp '#include "input/keyboard.h"'
start plant host/sdl/presenter.cpp '#include "host/headless/script.h"'
start plant round/drops.cpp '#include "shell/program.h"'
start plant input/keyboard.cpp '  #  include "sound/tone_player.h"'
start plant extra/thing.cpp '#include "host/host.h"'
failed=0
for run in "${runs[@]}"; do wait "$run" || failed=1; done
((failed == 0)) || exit 1
echo "layer check: passes on the tree and the small tree, fails on every planted fault"
