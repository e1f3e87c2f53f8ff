#!/usr/bin/env bash
# The Debian package, built and checked the way a player would meet it:
# built again under umask 077 to the same bytes, its file list and -dbgsym
# package, lintian on the binary and on the source package, the AppStream
# and desktop files, installed with apt (which pulls its dependencies), the
# installed program's version, a headless run on the installed pictures
# against the build tree's with stray data folders about, the window's back
# end taken from its installed place only (and a headless run loading none
# of it), the autopkgtest (null runner), the real window's class and icon
# under Xvfb, every --help
# option in the manual page and the document it points to, and removed
# again, leaving nothing behind.
#
# The build leaves out the test suite (DEB_BUILD_OPTIONS=nocheck): the ctest
# stage has run it, and a build with it is Debian's (HACKING.md, "How to make
# a release").
#
# Installing needs root: as another user the package is built and checked,
# and the install, run and removal checks are skipped, saying so.
# Usage: scripts/package-test.sh   (build folder: $VORK_DEB_BUILD, default build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh packages dpkg-dev debhelper lintian appstream desktop-file-utils man-db xvfb xdotool x11-utils autopkgtest

work=$(mktemp -d /tmp/vork-package-test.XXXXXX)
xvfb_pid=""
vork_pid=""
installed=no
strays=()
cleanup() {
  [ ${#strays[@]} -eq 0 ] || rm -rf "${strays[@]}"
  [ -n "$vork_pid" ] && kill "$vork_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  # a failed check does not leave the package installed
  if [ "$installed" = yes ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y vork >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package-test: $*" >&2; exit 1; }

build=$(realpath -m "${VORK_DEB_BUILD:-build-deb}")
export DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck
deb=$(VORK_DEB_BUILD="$build" scripts/package-deb.sh "$work")
debian_version=$(dpkg-parsechangelog -S Version)
version=${debian_version%-*}
cache=$(echo "$build"/vork-"$version"/obj-*/CMakeCache.txt)
[ "$version" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")" ] ||
  fail "debian/changelog is for $version, the project is $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")"
appstream_id=$(sed -n 's/^VORK_APPSTREAM_ID:STRING=//p' "$cache")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "vork_${debian_version}_$arch.deb" ] ||
  fail "package named $(basename "$deb")"
echo "package-test: built $deb"
# Built again, under a umask that keeps everything private, it is the same
# file, byte for byte.
mkdir -p "$work/again"
again=$(umask 077 && VORK_DEB_BUILD="$build" scripts/package-deb.sh "$work/again")
cmp "$deb" "$again" || fail "a second package built under umask 077 differs"
# The debug symbols are in their own package, by the program's build id.
dbgsym="$build/vork-dbgsym_${debian_version}_$arch.deb"
build_id=$(readelf -n "$build/vork-$version/debian/vork/usr/games/vork" | sed -n 's/.*Build ID: //p')
dpkg-deb -c "$dbgsym" >"$work/dbgsym-files"
grep -q "/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" "$work/dbgsym-files" ||
  fail "the -dbgsym package holds no symbols for build id $build_id"

# --- what the package holds ---------------------------------------------------
expected="$work/expected-files"
{
  echo usr/games/vork
  echo usr/lib/games/vork/vork-sdl.so
  for n in 0 1 2 3 4 5; do echo "usr/share/games/vork/vork_vol.00$n"; done
  echo usr/share/applications/vork.desktop
  for s in 16 32 48 64 128 256; do echo "usr/share/icons/hicolor/${s}x${s}/apps/vork.png"; done
  echo usr/share/icons/hicolor/scalable/apps/vork.svg
  echo "usr/share/metainfo/$appstream_id.metainfo.xml"
  echo usr/share/man/man6/vork.6.gz
  echo usr/share/lintian/overrides/vork
  echo usr/share/doc/vork/copyright
  echo usr/share/doc/vork/changelog.gz
  echo usr/share/doc/vork/changelog.Debian.gz
  echo usr/share/doc/vork/README.md
  for doc in docs/*.md; do echo "usr/share/doc/vork/$doc"; done
} | sort >"$expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/files"
diff -u "$expected" "$work/files" || fail "the package's file list is not the expected one"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "Depends does not name SDL2"
# The program links none of the window's libraries: its back end does.
unpacked_program="$build/vork-$version/debian/vork/usr/games/vork"
if readelf -d "$unpacked_program" | grep NEEDED | grep -i sdl; then fail "the program links SDL"; fi
readelf -d "$build/vork-$version/debian/vork/usr/lib/games/vork/vork-sdl.so" | grep NEEDED | grep -q SDL2 ||
  fail "the window's back end does not link SDL"
dpkg-deb -f "$deb" Section | grep -qx games || fail "Section is not games"

# --- the source package, from a release tarball of the commit -----------------
# (scripts/release.sh as for a tag; the working tree's changes are in the
# binary package only)
release=$(VORK_RELEASE_COMMIT=1 scripts/release.sh HEAD "$work/release")
dsc=$(echo "$release" | sed -n 's/\.dsc$/&/p')
[ -f "$dsc" ] || fail "release.sh made no source package: $release"
dpkg-source -x "$dsc" "$work/vork-$version" >/dev/null || fail "dpkg-source -x $dsc"

# --- lintian: no error, no warning ---------------------------------------------
echo "package-test: lintian"
lintian --fail-on error,warning --info "$deb" "$dbgsym" "$dsc" 2>&1 | grep -v 'running with root privileges' |
  tee "$work/lintian.txt" || true
if grep -qE '^[EW]: ' "$work/lintian.txt"; then fail "lintian reports errors or warnings"; fi
echo "package-test: lintian: $(grep -cE '^[EWIPX]: ' "$work/lintian.txt" || true) tags," \
  "$(grep -cE '^E: ' "$work/lintian.txt" || true) errors," \
  "$(grep -cE '^W: ' "$work/lintian.txt" || true) warnings"

# --- the menu entry and the AppStream metadata ------------------------------
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/vork.desktop" ||
  fail "the desktop file does not validate"
grep -qx 'Categories=Game;ArcadeGame;' "$unpacked/usr/share/applications/vork.desktop" ||
  fail "the desktop file's categories"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$appstream_id.metainfo.xml" ||
  fail "the AppStream metadata does not validate"
grep -q "<release version=\"$version\"" "$unpacked/usr/share/metainfo/$appstream_id.metainfo.xml" ||
  fail "the AppStream metadata does not name release $version"
changelog_version=$(zcat "$unpacked/usr/share/doc/vork/changelog.gz" | sed -n '1s/^vork (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "the changelog's version is $changelog_version"
# The release's date in the metainfo (and the manual page) is the top
# changelog entry's day.
release_date=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' \
  "$unpacked/usr/share/metainfo/$appstream_id.metainfo.xml")
changelog_date=$(date -u -d "$(zcat "$unpacked/usr/share/doc/vork/changelog.gz" |
  sed -n 's/^ -- .*>  //p' | head -1)" +%F)
[ "$release_date" = "$changelog_date" ] ||
  fail "the release date $release_date is not the changelog's $changelog_date"

# --- installed with apt ---------------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: not root: the install, run and removal checks are skipped" >&2
  exit 0
fi
# What lies where the package installs, before it comes, to compare after it
# has gone (caches that triggers refresh are not the package's files).
places="/usr/games /usr/lib/games /usr/share/games /usr/share/applications /usr/share/icons/hicolor
  /usr/share/metainfo /usr/share/man/man6 /usr/share/doc/vork /usr/share/lintian/overrides
  /usr/share/vork /usr/games/share /var/lib/dpkg/info"
list_places() {
  # shellcheck disable=SC2086
  { find $places 2>/dev/null || true; } |
    grep -v -e '/icon-theme\.cache$' -e '/mimeinfo\.cache$' | sort
}
if dpkg-query -W -f='${Status}' vork 2>/dev/null | grep -q 'ok installed'; then
  echo "package-test: removing an earlier vork package first"
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y vork >/dev/null
fi
list_places >"$work/before"

echo "package-test: apt-get install $(basename "$deb")"
(cd "$work" && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y "./$(basename "$deb")") >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
installed=yes
dpkg -L vork | while read -r path; do [ -d "$path" ] || echo "${path#/}"; done | sort >"$work/installed"
diff -u "$expected" "$work/installed" || fail "dpkg -L does not list what the package holds"

[ "$(/usr/games/vork --version)" = "vork $version" ] || fail "/usr/games/vork --version"

# The installed program, with no --data, against the build tree's program on
# the build tree's pictures: the same output and the same pictures, with
# stray data folders of empty pictures where another install might leave
# them (a `cmake --install --prefix /usr`, say).
# (each made only where nothing is, and removed whole)
for stray in /usr/share/vork /usr/games/share; do
  [ -e "$stray" ] && continue
  strays+=("$stray")
  mkdir -p "${stray%/vork}/vork"
  for n in 0 1 2 3 4 5; do : >"${stray%/vork}/vork/vork_vol.00$n"; done
done
cat >"$work/script.txt" <<'SCRIPT'
50 snap splash
125 snap menu
130 down Enter
132 up Enter
200 snap round
300 down Esc
302 up Esc
SCRIPT
mkdir -p "$work/snaps-installed" "$work/snaps-build"
(cd "$work" && /usr/games/vork --headless --script script.txt --snap-dir snaps-installed \
  --max-ticks 1000 PELDA >out-installed.txt 2>err-installed.txt) || fail "the installed program's headless run"
"$(dirname "$cache")/vork" --headless --script "$work/script.txt" --snap-dir "$work/snaps-build" \
  --max-ticks 1000 PELDA >"$work/out-build.txt" || fail "the build tree's headless run"
cmp "$work/out-installed.txt" "$work/out-build.txt" || fail "standard output differs"
for name in splash menu round; do
  cmp "$work/snaps-installed/$name.png" "$work/snaps-build/$name.png" ||
    fail "snapshot $name differs from the build tree's"
done
# and they show something: a picture of a few colours is no splash
[ "$(stat -c %s "$work/snaps-installed/splash.png")" -gt 4000 ] || fail "the splash looks empty"
[ ! -s "$work/err-installed.txt" ] || { cat "$work/err-installed.txt" >&2; fail "the installed program said something on standard error"; }
[ ${#strays[@]} -eq 0 ] || rm -rf "${strays[@]}"
strays=()

# The window's back end comes from /usr/lib/games/vork and nowhere else:
# moved away, a window run names that file and gives exit 1, though a file
# of its name lies beside the program, in the current folder and on the
# library path; a headless run is not touched by it.
module=/usr/lib/games/vork/vork-sdl.so
mkdir -p "$work/decoys"
echo "not the window's back end" >"$work/decoys/vork-sdl.so"
if [ ! -e /usr/games/vork-sdl.so ]; then
  strays+=(/usr/games/vork-sdl.so)
  cp "$work/decoys/vork-sdl.so" /usr/games/vork-sdl.so
fi
mv "$module" "$work/vork-sdl.so.installed"
status=0
# (a program that found a back end would play on: the bound ends it)
(cd "$work/decoys" && LD_LIBRARY_PATH="$work/decoys" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 300 /usr/games/vork >"$work/moved-out.txt" 2>"$work/moved-err.txt") || status=$?
(cd "$work" && /usr/games/vork --headless --script script.txt --snap-dir snaps-installed \
  --max-ticks 1000 PELDA >out-moved.txt 2>&1) || fail "a headless run without the window's back end"
mv "$work/vork-sdl.so.installed" "$module"
[ ${#strays[@]} -eq 0 ] || rm -rf "${strays[@]}"
strays=()
[ "$status" -eq 1 ] || fail "a window run without its back end: exit $status"
[ ! -s "$work/moved-out.txt" ] || fail "a window run without its back end wrote on standard output"
grep -qx "vork: cannot load the window's back end $module: cannot open shared object file: No such file or directory" \
  "$work/moved-err.txt" || { cat "$work/moved-err.txt" >&2; fail "a window run without its back end said otherwise"; }
cmp "$work/out-moved.txt" "$work/out-build.txt" || fail "a headless run without the window's back end differs"
mkdir -p "$work/ld"
(cd "$work" && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld/ld" /usr/games/vork --headless --script script.txt \
  --snap-dir snaps-installed --max-ticks 1000 PELDA >/dev/null) || fail "the headless run under LD_DEBUG"
if grep -h 'file=' "$work"/ld/ld.* | grep -i sdl; then fail "a headless run loaded the window's libraries"; fi

# The package's autopkgtest, on the installed package (the null runner: this
# machine), with the source package's tests.
echo "package-test: autopkgtest"
autopkgtest --no-built-binaries "$deb" "$work/vork-$version" -- null >"$work/autopkgtest.log" 2>&1 ||
  { cat "$work/autopkgtest.log" >&2; fail "autopkgtest failed"; }
for test in stored-runs window-module; do
  grep -E "^$test +PASS" "$work/autopkgtest.log" || { cat "$work/autopkgtest.log" >&2; fail "autopkgtest did not pass $test"; }
done

# The real window: its class is the desktop file's StartupWMClass, its icon
# the 48 x 48 one.
wm_class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/vork.desktop)
# The server takes a display number nobody uses and says which, once it is
# ready; every wait below is for the thing itself, up to a minute (600 looks),
# which no machine comes near.
mkfifo "$work/displayfd"
# -noreset: the server would start afresh each time its last client left (an
# xdotool looking for the window) and refuse the game connecting meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 60 display_number <"$work/displayfd" || fail "Xvfb did not start"
display=:$display_number
DISPLAY=$display SDL_AUDIODRIVER=dummy /usr/games/vork >"$work/window-out.txt" 2>&1 &
vork_pid=$!
window=""
for _ in $(seq 600); do
  window=$(DISPLAY=$display xdotool search --class "^$wm_class\$" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window of class $wm_class"
DISPLAY=$display xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\", \"$wm_class\"" ||
  fail "window class: $(DISPLAY=$display xprop -id "$window" WM_CLASS)"
# (the icon is set just after the window appears)
icon=no
for _ in $(seq 600); do
  if DISPLAY=$display xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (48 x 48)'; then
    icon=yes
    break
  fi
  sleep 0.1
done
[ "$icon" = yes ] || fail "the window has no 48 x 48 icon"
kill -TERM "$vork_pid"
wait "$vork_pid" || fail "the window's program did not end with 0 on SIGTERM"
vork_pid=""
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

# Every option that --help names is in the installed manual page.
MANPAGER=cat MANWIDTH=100 man 6 vork >"$work/man.txt" 2>/dev/null || fail "man 6 vork"
for option in $(/usr/games/vork --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$option" "$work/man.txt" || fail "the manual page does not describe $option"
done
# and the document that --help points to is installed there
doc=$(/usr/games/vork --help | grep -oE '/usr/share/doc/vork/[^ ]*\.md')
[ -f "$doc" ] || fail "--help points to $doc, which is not installed"

# --- removed, leaving nothing behind -----------------------------------------
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y vork >>"$work/apt.log" 2>&1 || fail "apt-get purge"
installed=no
if dpkg-query -W -f='${Status}' vork 2>/dev/null | grep -q 'ok installed'; then
  fail "vork is still installed"
fi
list_places >"$work/after"
diff -u "$work/before" "$work/after" || fail "removing the package left files behind or took some"
echo "package-test: all checks passed"
