#!/usr/bin/env bash
# The names keep to HACKING's style and a few bug-prone patterns stay out:
# clang-tidy (Debian's, version 14) with the checks of .clang-tidy, on the
# C++ files a change touches. The whole tree takes minutes on two cores, a
# change's files seconds.
#
#   scripts/check-tidy.sh            the files changed since the branch left
#                                    main (VORK_TIDY_BASE names another
#                                    base), committed or not; on main itself
#                                    the last commit's
#   scripts/check-tidy.sh --all      every file the build compiles
#   scripts/check-tidy.sh FILE...    those files
#
# Reads the compile commands of build-tidy (VORK_TIDY_BUILD), a folder it
# configures and never builds: the test build compiles a folder's files
# together, so its commands name no single file. A changed header is checked
# through the files that include it. Files the Linux build does not compile
# (the Windows and browser back ends, the benchmarks, the fuzz targets) are
# left out and named.
set -euo pipefail
cd "$(dirname "$0")/.."

tidy=${CLANG_TIDY:-clang-tidy-14}
command -v "$tidy" >/dev/null || tidy=clang-tidy
if ! command -v "$tidy" >/dev/null; then
    echo "check-tidy: clang-tidy not found (scripts/deps.sh test installs it)" >&2
    exit 2
fi
build=${VORK_TIDY_BUILD:-build-tidy}
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DVORK_BUILD_TESTS=ON \
    -DVORK_CCACHE=OFF >/dev/null
# The files the build compiles, as paths from the top folder.
mapfile -t compiled < <(python3 -c '
import json, os, sys
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]))
    if not path.startswith(".."):
        print(path)
' "$build/compile_commands.json" | grep -v "^$build/" | sort -u)

sources='\.(cpp|h)$'
if [ "${1:-}" = --all ]; then
    changed=("${compiled[@]}")
elif [ $# -gt 0 ]; then
    changed=("$@")
else
    base=${VORK_TIDY_BASE:-main}
    from=$(git merge-base HEAD "$base" 2>/dev/null || true)
    if [ -z "$from" ] || [ "$from" = "$(git rev-parse HEAD)" ]; then
        from=$(git rev-parse --verify --quiet HEAD~1 || git hash-object -t tree /dev/null)
    fi
    mapfile -t changed < <({
        git diff --name-only --diff-filter=d "$from"
        git ls-files --others --exclude-standard
    } | grep -E "^(src|tests|tools|bench|fuzz)/.*$sources" | sort -u)
fi

declare -A in_build=()
for f in "${compiled[@]}"; do in_build[$f]=1; done
files=()
skipped=()
for f in ${changed[@]+"${changed[@]}"}; do
    [ -f "$f" ] || continue
    if [ -n "${in_build[$f]+set}" ]; then
        files+=("$f")
    elif [[ $f == *.h ]]; then
        # A header is checked as the compiled files that include it see it.
        name=${f#*/}
        mapfile -t users < <(grep -lF -e "#include \"$name\"" -e "#include \"$(basename "$f")\"" \
            "${compiled[@]}" 2>/dev/null || true)
        if [ ${#users[@]} -eq 0 ]; then
            skipped+=("$f")
        else
            files+=("${users[@]}")
        fi
    else
        skipped+=("$f")
    fi
done
if [ ${#skipped[@]} -gt 0 ]; then
    echo "check-tidy: not compiled by the Linux build, left out: ${skipped[*]}"
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "check-tidy: no file to check"
    exit 0
fi
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
echo "check-tidy: ${#files[@]} file(s)"
# One file a process, as many at once as there are cores; each prints its
# own complaints.
if ! printf '%s\0' "${files[@]}" |
    xargs -0 -n 1 -P "$(nproc)" "$tidy" -p "$build" --quiet 2>/dev/null; then
    echo "check-tidy: clang-tidy found the above (names: HACKING.md, \"Names and style\")" >&2
    exit 1
fi
