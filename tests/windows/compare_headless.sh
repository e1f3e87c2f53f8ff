#!/usr/bin/env bash
# Runs the same headless cases with the Linux program and with vork.exe
# under Wine, and checks that a player would get the same from both: the
# same standard output and error, exit code, WAV bytes and snapshot pixels
# and palettes.
#
#   compare_headless.sh LINUX_VORK VORK_EXE DATA_DIR WORK_DIR
#
# WINE (default /usr/lib/wine/wine64) runs the exe; WINEPREFIX is made in
# WORK_DIR unless it is set.
set -uo pipefail

# Both programs run inside their case folders: every path given is made
# absolute first.
linux=$(realpath "$1")
exe=$(realpath "$2")
data=$(realpath "$3")
mkdir -p "$4"
work=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
wine=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=${WINEPREFIX:-$work/wineprefix}
export WINEDEBUG=-all

# name|arguments (relative paths: both programs run inside their case folder)
cases=(
  "startup_menu|--headless --script startup_menu.txt --snap-dir snaps --audio-out sound.wav"
  "information_screens|--headless --script information_screens.txt --snap-dir snaps --audio-out sound.wav"
  "round|--headless --script round.txt --snap-dir snaps --audio-out sound.wav --max-ticks 1200"
  "round_zoth|--headless --script round.txt --snap-dir snaps --audio-out sound.wav --max-ticks 1500 ZOTH"
  "bound_keys|--headless --settings-file bound_keys.ini --script bound_keys.txt --snap-dir snaps --max-ticks 230"
  "joystick|--headless --script joystick.txt --snap-dir snaps --audio-out sound.wav --max-ticks 400"
  "bad_script|--headless --script bad_script.txt --snap-dir snaps --audio-out sound.wav"
  "missing_script|--headless --script no_such_script.txt"
  "bad_snap_dir|--headless --snap-dir no_such_folder"
  "locked_snap_dir|--headless --script startup_menu.txt --snap-dir locked"
  "bad_audio_out|--headless --script round.txt --audio-out no_such_folder/sound.wav"
  "unknown_option|--headless --frobnicate"
  "bad_scale|--scale 0"
  "missing_value|--headless --snap-dir --max-ticks 10"
  "headless_only|--max-ticks 10"
  "help|--help"
  "version|--version"
)

# A folder the player may not write into, though nothing marks it read-only
# (Windows' own check of a folder, _waccess, passes it): another user's, as
# root (made to heed permissions by losing the right to override them,
# which Wine's server must not have either: the case that uses it runs
# last, with a server of its own); one without write permission otherwise.
locked_case=locked_snap_dir
as_player=()
lock_folder() { chmod a-w "$1"; }
if [ "$(id -u)" = 0 ]; then
  as_player=(setpriv --bounding-set -dac_override,-dac_read_search --)
  lock_folder() { chown 65534:65534 "$1" && chmod 755 "$1"; }
fi

chmod -R u+w "$work/linux" "$work/windows" 2>/dev/null
rm -rf "$work/linux" "$work/windows"
mkdir -p "$work"
# The locked folder's case last.
for i in "${!cases[@]}"; do
  if [ "${cases[i]%%|*}" = "$locked_case" ]; then
    entry=${cases[i]}
    unset 'cases[i]'
    cases+=("$entry")
  fi
done
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
passed=0
failed=0
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  prefix=()
  if [ "$name" = "$locked_case" ]; then
    prefix=("${as_player[@]}")
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
  fi
  for side in linux windows; do
    dir=$work/$side/$name
    mkdir -p "$dir/snaps" "$dir/locked"
    lock_folder "$dir/locked"
    cp "$here"/scripts/*.txt "$here"/scripts/*.ini "$dir/"
    if [ "$side" = linux ]; then
      (cd "$dir" && "${prefix[@]}" "$linux" --data "$data" "${args[@]}" >stdout 2>stderr; echo $? >code)
    else
      (cd "$dir" && "${prefix[@]}" "$wine" "$exe" --data "$data" "${args[@]}" >stdout 2>stderr; echo $? >code)
    fi
  done
  if [ "$name" = "$locked_case" ]; then
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
  fi
  a=$work/linux/$name
  b=$work/windows/$name
  problems=()
  # The one line that differs on purpose: where each platform's documents
  # are (the installed game's folder on Linux, the zip's docs folder).
  for side in "$a" "$b"; do
    for file in stdout stderr; do
      sed "s|^\(Headless runs, the script format and the exit codes: \).*|\1(the documents)|" \
        "$side/$file" >"$side/$file.compared"
    done
  done
  for file in code stdout.compared stderr.compared; do
    cmp -s "$a/$file" "$b/$file" || problems+=("${file%.compared} differs")
  done
  if [ -e "$a/sound.wav" ] || [ -e "$b/sound.wav" ]; then
    cmp -s "$a/sound.wav" "$b/sound.wav" || problems+=("sound.wav differs")
  fi
  snaps_a=$(cd "$a/snaps" && ls)
  snaps_b=$(cd "$b/snaps" && ls)
  [ "$snaps_a" = "$snaps_b" ] || problems+=("different snapshots: [$snaps_a] [$snaps_b]")
  both=()
  for snap in $snaps_a; do
    [ -e "$b/snaps/$snap" ] && both+=("$snap")
  done
  if [ ${#both[@]} -gt 0 ]; then
    # One reading of each side's snapshots, a line a snapshot in this order.
    mapfile -t pixels_a < <(cd "$a/snaps" && "$here/png_pixels.py" "${both[@]}")
    mapfile -t pixels_b < <(cd "$b/snaps" && "$here/png_pixels.py" "${both[@]}")
    for i in "${!both[@]}"; do
      [ -n "${pixels_a[i]:-}" ] && [ "${pixels_a[i]:-}" = "${pixels_b[i]:-}" ] ||
        problems+=("${both[i]} shows other pixels")
    done
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    passed=$((passed + 1))
    echo "same: $name (exit $(cat "$a/code"), $(echo "$snaps_a" | wc -w) snapshots)"
  else
    failed=$((failed + 1))
    echo "DIFFERENT: $name: ${problems[*]}"
    for file in code stdout.compared stderr.compared; do
      cmp -s "$a/$file" "$b/$file" || diff <(head -c 2000 "$a/$file") <(head -c 2000 "$b/$file") | head -20
    done
  fi
done
echo "headless Linux/Windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
