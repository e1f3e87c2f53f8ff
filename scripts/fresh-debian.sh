#!/usr/bin/env bash
# The README's two commands on a clean Debian 12, as a newcomer meets them:
# a bookworm system made with mmdebstrap in a folder of its own, the
# repository's committed HEAD cloned into it, and there, as root with a
# clean environment, `./play.sh` (which installs the build packages, builds
# the game and, with no display, says "Sorry..." and exits 1: that exit is
# the pass) and `CI=true bash .ci/run` (the full test run). This machine
# carries more than a fresh system has (a newer Node, packages installed
# earlier), so a green run here can hide a missing install step; this run
# cannot.
#
# Usage: scripts/fresh-debian.sh [STAGE...]   (as root; ./test.sh fresh)
#   With stages named, `./test.sh STAGE...` runs in the system in place of
#   the full run (for a second look past a stage that failed).
#
#   VORK_FRESH_ROOT   the system's folder (default /var/tmp/vork-fresh-bookworm);
#                     outside the repository, removed at the end
#   VORK_FRESH_LOGS   where the logs go (default build-test): fresh-system.log,
#                     fresh-play.log, fresh-test.log
#   VORK_FRESH_CORES  pins the whole run to these cores (taskset -c), e.g. 4-14
#   VORK_FRESH_KEEP=1 keeps the system at the end, and a kept system is used
#                     again (the clone moved to the new HEAD, its build
#                     folders kept): no longer fresh, but quick for a second try
#
# The system uses this machine's Debian package sources (the bookworm,
# bookworm-updates and bookworm-security entries of /etc/apt/sources.list
# and /etc/apt/sources.list.d/, either format), or deb.debian.org when it
# has none, and trusts the certificates this machine adds in
# /usr/local/share/ca-certificates (npm and Node need them behind a proxy
# that signs its own). Whatever happens, even when the run is stopped with a
# signal, what was started in the system is stopped, what was mounted is
# unmounted, and the folder is removed only when nothing is mounted in it.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

say() { echo "fresh-debian: $*" >&2; }
die() { say "$*"; exit 1; }

[ "$(id -u)" -eq 0 ] || die "needs root (mmdebstrap, mount and chroot)"
root=${VORK_FRESH_ROOT:-/var/tmp/vork-fresh-bookworm}
logs=${VORK_FRESH_LOGS:-$repo/build-test}
keep=${VORK_FRESH_KEEP:-0}
case $root in
    /*) ;;
    *) die "VORK_FRESH_ROOT must be an absolute path: $root" ;;
esac
case $root in
    *[[:space:]]*) die "VORK_FRESH_ROOT may not hold spaces: $root" ;;
esac
root=$(realpath -m "$root")
[ "$root" != / ] || die "VORK_FRESH_ROOT may not be /"
case $root/ in
    "$repo"/*) die "VORK_FRESH_ROOT must lie outside the repository: $root" ;;
esac
mkdir -p "$logs"
logs=$(realpath "$logs")

if [ -n "${VORK_FRESH_CORES:-}" ]; then
    # Everything started from here on inherits it.
    taskset -cp "$VORK_FRESH_CORES" $$ >/dev/null
fi

# A file inside the system marks it as one this script made, and so one it
# may use again or remove.
marker=$root/etc/vork-fresh-system
mounts=(proc sys dev dev/pts dev/shm)
child=""      # the command running in the background, waited for
cleaned=no

mounted_under() {  # the mount points at or under the system's folder, deepest first
    findmnt -rn -o TARGET | awk -v r="$root" '$0 == r || index($0, r "/") == 1' | sort -r
}

# Everything started from this script: its descendants, and whatever runs
# with the system as its root (a daemon a test started may have left the
# process tree).
our_processes() {
    local self=$BASHPID pid parent link frontier=($$) next found=()
    while [ ${#frontier[@]} -gt 0 ]; do
        next=()
        for parent in "${frontier[@]}"; do
            # (not this listing itself, nor what it starts)
            for pid in $(ps -o pid= --ppid "$parent" 2>/dev/null); do
                [ "$pid" = "$self" ] || next+=("$pid")
            done
        done
        found+=(${next[@]+"${next[@]}"})
        frontier=(${next[@]+"${next[@]}"})
    done
    for pid in /proc/[0-9]*; do
        link=$(readlink "$pid/root" 2>/dev/null) || continue
        [ "$link" = "$root" ] && found+=("${pid#/proc/}")
    done
    printf '%s\n' ${found[@]+"${found[@]}"} | sort -un
}

stop_processes() {
    local pids _
    pids=$(our_processes)
    [ -n "$pids" ] || return 0
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null || true
    for _ in $(seq 100); do
        pids=$(our_processes)
        [ -n "$pids" ] || return 0
        sleep 0.1
    done
    say "still running after TERM, killed: ${pids//$'\n'/ }"
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null || true
}

cleanup() {
    local status=$? target left
    [ "$cleaned" = no ] || exit "$status"
    cleaned=yes
    trap - INT TERM HUP
    # Until the lock is held, the folder may be another run's.
    [ "$owned" = yes ] || exit "$status"
    stop_processes
    for _ in 1 2 3; do
        left=$(mounted_under)
        [ -n "$left" ] || break
        for target in $left; do
            umount "$target" 2>/dev/null || true
        done
        if [ -n "$(mounted_under)" ]; then stop_processes; fi
    done
    left=$(mounted_under)
    if [ -n "$left" ]; then
        say "still mounted, so $root is left as it is (unmount these, then rm -rf --one-file-system $root):"
        echo "$left" >&2
    elif [ "$keep" = 1 ] && [ -e "$marker" ]; then
        say "the system is kept in $root (VORK_FRESH_KEEP=1); remove it with rm -rf --one-file-system $root"
    elif [ "$made_here" = yes ] || [ -e "$marker" ]; then
        rm -rf --one-file-system "$root"
    fi
    rm -f "$lock"
    [ -z "$sources" ] || rm -rf "$sources"
    exit "$status"
}
made_here=no
owned=no
sources=""    # the package sources handed to mmdebstrap, in a folder of their own
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs its arguments in the background and waits, so that a signal is
# handled at once rather than when a half-hour command ends.
run() {
    local status=0
    "$@" &
    child=$!
    wait "$child" || status=$?
    child=""
    return "$status"
}

# --- the package sources ----------------------------------------------------

# Writes this machine's bookworm entries into FOLDER, one file for each file
# that has some, in that file's format; prints the files' names.
machine_sources() {
    local out=$1 file n=0 dest
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        n=$((n + 1))
        case $file in
            *.sources)
                dest=$out/$n.sources
                # deb822: stanzas apart by blank lines; a line that starts
                # with a blank goes on the field before it.
                awk '
                    function keep_suite(s) { return s ~ /^bookworm(-updates|-security)?$/ }
                    function flush(   i, j, w, m, s) {
                        if (n && has_deb && enabled != "no") {
                            s = ""
                            m = split(suites, w, /[ \t]+/)
                            for (j = 1; j <= m; j++) if (keep_suite(w[j])) s = s (s == "" ? "" : " ") w[j]
                            if (s != "") {
                                for (i = 1; i <= n; i++) {
                                    if (field[i] == "types") { if (!done_types) print "Types: deb"; done_types = 1 }
                                    else if (field[i] == "suites") { if (!done_suites) print "Suites: " s; done_suites = 1 }
                                    else print line[i]
                                }
                                print ""
                            }
                        }
                        n = 0; has_deb = 0; enabled = ""; suites = ""; done_suites = 0; done_types = 0; cur = ""
                    }
                    /^#/ { next }
                    /^[ \t]*$/ { flush(); next }
                    /^[ \t]/ {
                        line[++n] = $0; field[n] = cur
                        if (cur == "suites") suites = suites " " $0
                        if (cur == "types" && $0 ~ /(^|[ \t])deb([ \t]|$)/) has_deb = 1
                        next
                    }
                    {
                        cur = tolower(substr($0, 1, index($0, ":") - 1))
                        value = substr($0, index($0, ":") + 1)
                        line[++n] = $0; field[n] = cur
                        if (cur == "types" && value ~ /(^|[ \t])deb([ \t]|$)/) has_deb = 1
                        if (cur == "suites") suites = value
                        if (cur == "enabled") { enabled = tolower(value); gsub(/[ \t]/, "", enabled) }
                    }
                    END { flush() }
                ' "$file" >"$dest"
                ;;
            *)
                dest=$out/$n.list
                # One-line: deb [options] URI SUITE COMPONENT...
                sed 's/#.*//' "$file" | awk '
                    $1 != "deb" { next }
                    {
                        rest = $0; sub(/^[ \t]*deb[ \t]+/, "", rest)
                        if (rest ~ /^\[/) sub(/^\[[^]]*\][ \t]*/, "", rest)
                        split(rest, w, /[ \t]+/)
                        if (w[2] ~ /^bookworm(-updates|-security)?$/) print
                    }
                ' >"$dest"
                ;;
        esac
        if [ -s "$dest" ]; then echo "$dest"; else rm -f "$dest"; fi
    done
}

# --- the system ---------------------------------------------------------------

# One run at a time in a folder.
lock=$root.lock
exec 9>"$lock"
flock -n 9 || die "another run is using $root (it holds $lock)"
if [ -n "$(mounted_under)" ]; then
    die "something is mounted in $root already (findmnt | grep $root); unmount it first"
fi
reuse=no
if [ -e "$root" ]; then
    if [ -e "$marker" ] && [ "$keep" = 1 ]; then
        reuse=yes
    elif [ -e "$marker" ]; then
        say "removing the system an earlier run kept in $root"
        rm -rf --one-file-system "$root"
    elif [ -d "$root" ] && [ -z "$(ls -A "$root")" ]; then
        rmdir "$root"
    else
        die "$root is there and is not a system this script made: remove it or set VORK_FRESH_ROOT"
    fi
fi
owned=yes

start=$(date +%s)
if [ "$reuse" = yes ]; then
    say "using the system kept in $root (VORK_FRESH_KEEP=1): not fresh any more"
    system_seconds=0
else
    command -v mmdebstrap >/dev/null || scripts/deps.sh packages mmdebstrap
    sources=$(mktemp -d /tmp/vork-fresh-sources.XXXXXX)
    mapfile -t source_files < <(machine_sources "$sources")
    if [ ${#source_files[@]} -eq 0 ]; then
        say "no bookworm entry in this machine's package sources: using deb.debian.org"
    else
        say "package sources: this machine's bookworm entries"
        cat "${source_files[@]}" >&2
    fi
    say "making a Debian 12 system in $root (its log: $logs/fresh-system.log)"
    made_here=yes
    if ! run mmdebstrap --variant=apt --include=git,ca-certificates bookworm "$root" \
        ${source_files[@]+"${source_files[@]}"} >"$logs/fresh-system.log" 2>&1; then
        tail -n 30 "$logs/fresh-system.log" >&2
        die "mmdebstrap failed (see $logs/fresh-system.log)"
    fi
    rm -rf "$sources"
    touch "$marker"
    system_seconds=$(($(date +%s) - start))
fi

for d in "${mounts[@]}"; do
    mount --bind "/$d" "$root/$d"
    # Private, so that nothing mounted below it reaches this machine's own.
    mount --make-private "$root/$d"
done

# The certificates this machine trusts beyond Debian's own.
if [ -d /usr/local/share/ca-certificates ] && [ -n "$(ls -A /usr/local/share/ca-certificates)" ]; then
    cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates >>"$logs/fresh-system.log" 2>&1 ||
        die "update-ca-certificates failed in the system (see $logs/fresh-system.log)"
fi

# The committed HEAD, as a clone would have it; what is not committed is not
# part of the trial.
head=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    say "note: the changes not committed are not part of the trial (HEAD is $head)"
clone=$root/root/vork
if [ "$reuse" = yes ] && [ -d "$clone/.git" ]; then
    git -C "$clone" fetch -q "$repo" HEAD
    git -C "$clone" checkout -q --detach "$head"
else
    rm -rf "$clone"
    git -c safe.directory='*' clone -q --no-hardlinks "$repo" "$clone"
    [ "$(git -C "$clone" rev-parse HEAD)" = "$head" ] || git -C "$clone" checkout -q --detach "$head"
fi

# A root login's environment and nothing of this one's: no display, no
# build folders' settings, no newer Node.
in_system() {  # in_system NAME COMMAND: runs COMMAND in the clone, output also in fresh-NAME.log
    local log=$logs/fresh-$1.log
    run bash -c 'set -o pipefail; chroot "$1" env -i HOME=/root \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
        sh -c "cd /root/vork && $2" </dev/null 2>&1 | tee "$3"' _ "$root" "$2" "$log"
}

failed=()
say "./play.sh (its log: $logs/fresh-play.log)"
start=$(date +%s)
play_status=0
in_system play ./play.sh || play_status=$?
play_seconds=$(($(date +%s) - start))
# With no display the game cannot open its screen: it says so and exits 1.
if [ "$play_status" -eq 1 ] && grep -q '^Sorry\.\.\.$' "$logs/fresh-play.log" &&
    grep -q '^This program requires a 256 color VGA/MCGA monitor$' "$logs/fresh-play.log"; then
    say "./play.sh built the game, which found no display and said so, as it should"
else
    say "./play.sh FAILED: exit $play_status, not the game's 'Sorry...' and exit 1 for no display"
    failed+=(play.sh)
fi

if [ $# -gt 0 ]; then
    test_command="./test.sh $*"
else
    test_command="CI=true bash .ci/run"
fi
say "$test_command (its log: $logs/fresh-test.log)"
start=$(date +%s)
test_status=0
in_system test "$test_command" || test_status=$?
test_seconds=$(($(date +%s) - start))
[ "$test_status" -eq 0 ] || failed+=("$test_command (exit $test_status)")

say "wall time in seconds: the system $system_seconds, ./play.sh $play_seconds, $test_command $test_seconds"
[ ${#failed[@]} -eq 0 ] || die "FAILED on a fresh Debian 12: ${failed[*]}"
if [ "$reuse" = yes ]; then
    say "the README's commands pass on the kept system"
else
    say "the README's commands pass on a fresh Debian 12"
fi
