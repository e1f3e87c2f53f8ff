#!/usr/bin/env bash
# The layer rule: every #include "..." in src/ may reach only its own folder and
# the folders listed for it below. Anything else (an include that runs upward,
# or sideways between subsystems or back ends) is a fault.
#
#   scripts/check-layers.sh [SRC_DIR]      default: src
#
# Exit code 0 when every include keeps to the rule, 1 otherwise (each fault is
# listed as FILE:LINE: folder -> folder).
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}

# folder: the folders its files may include besides their own.
allowed() {
    case "$1" in
        host) echo "" ;;
        host/headless | host/sdl | host/web | host/windows | host/replay) echo "host" ;;
        display | input | sound) echo "host" ;;
        round) echo "host display input sound" ;;
        shell) echo "host display input sound round" ;;
        app) echo "*" ;;
        *) echo "?" ;;
    esac
}

faults=0
while IFS= read -r file; do
    rel=${file#"$src"/}
    folder=$(dirname "$rel")
    rules=$(allowed "$folder")
    if [ "$rules" = "?" ]; then
        echo "$file: the folder $folder has no layer (add it to scripts/check-layers.sh)"
        faults=$((faults + 1))
        continue
    fi
    [ "$rules" = "*" ] && continue
    while IFS=: read -r line target; do
        target=${target#*\"}
        target=${target%%\"*}
        case "$target" in */*) ;; *) continue ;; esac  # a file beside this one
        to=$(dirname "$target")
        ok=0
        [ "$to" = "$folder" ] && ok=1
        for a in $rules; do [ "$to" = "$a" ] && ok=1; done
        if [ $ok -eq 0 ]; then
            echo "$file:$line: $folder -> $to ($target)"
            faults=$((faults + 1))
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed 's/:/:/' || true)
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ $faults -gt 0 ]; then
    echo "check-layers: $faults include(s) break the layer rule" >&2
    exit 1
fi
echo "check-layers: every include keeps to the layers"
