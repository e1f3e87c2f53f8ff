#!/usr/bin/env python3
"""More of vork.exe's window under Xvfb and Wine, as a player meets it:

- at 144 DPI, and with --scale 5, the window is the largest scale that fits
  the screen's work area, and says so on standard error;
- started without its pictures beside it, a message box names the missing
  pictures and where they were looked for, and the game plays on once it
  is closed;
- an information screen waits for Space without waking often;
- dragged by Windows' own frame (Wine draws it: Decorated=N), the game keeps
  running and its picture keeps being painted while the button is held;
- the settings file is %APPDATA%\vork\vork.ini, in a folder named with an
  accent: Alt+Enter is written to it (the player's lines kept), and the
  next start opens fullscreen (compare_headless.sh has a bound key).

    window_cases_test.py LINUX_VORK VORK_EXE DATA_DIR WORK_DIR WINDOW_TEXT_EXE

WINE (default /usr/lib/wine/wine64) runs the programs in WINEPREFIX (default
WORK_DIR/wineprefix). Each step waits for what it needs, never for a set
time; only the wake-ups are counted over a stretch of time.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, finish  # noqa: E402
from picture_match import headless_snaps, picture_box, shows, tap_pointer_to_second  # noqa: E402
from xvfb_session import XvfbSession, end_wine_session, wait_for  # noqa: E402

linux, exe, data, work, window_text = sys.argv[1:6]
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
os.makedirs(work, exist_ok=True)
env = dict(os.environ, WINEDEBUG="-all")
env.setdefault("WINEPREFIX", os.path.join(work, "wineprefix"))
SCREEN = (1280, 1024)
# The information screen's wait may wake a few times a second (the SDL build
# does 4; under Wine each wait is a few switches of the thread, for the Wine
# server's replies); one that polls every millisecond wakes thousands of
# times.
MOST_WAKE_UPS_A_SECOND = 100
# A round's passes, minimised, are a few hundred to a thousand switches a
# second under Wine; a wait that spins makes tens of thousands.
MOST_SWITCHES_MINIMISED = 8000
COUNTED_SECONDS = 2.0

# The pointer one entry down (HOW TO PLAY), and that information screen.
INFO_SCRIPT = ("125 snap menu\n125.5 down KP2\n125.7 up KP2\n127 snap second\n"
               "128 down Enter\n128.5 up Enter\n135 snap info\n")


def registry(key, name, kind, value):
    subprocess.run([wine, "reg", "add", key, "/v", name, "/t", kind, "/d", value, "/f"],
                   env=screen.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def unregister(key, name):
    subprocess.run([wine, "reg", "delete", key, "/v", name, "/f"], env=screen.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def windows_path(path):
    """A Linux path as Wine's Z: drive names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


DESKTOP = r"HKCU\Control Panel\Desktop"
X11 = r"HKCU\Software\Wine\X11 Driver"


class Game:
    """vork.exe started in the window, its output kept in files."""

    def __init__(self, name, args, data_dir=data, appdata=None):
        self.out_path = os.path.join(work, name + ".stdout")
        self.err_path = os.path.join(work, name + ".stderr")
        self.out = open(self.out_path, "wb")
        self.err = open(self.err_path, "wb")
        command = [wine, exe, "--data", data_dir, *args]
        if appdata:
            # Wine sets APPDATA itself: cmd sets it for the game.
            command = [wine, "cmd", "/c", f"set APPDATA={windows_path(appdata)}&& "
                       + subprocess.list2cmdline([windows_path(exe), "--data",
                                                  windows_path(data_dir), *args])]
        self.process = subprocess.Popen(command, env=screen.env, stdout=self.out,
                                        stderr=self.err)
        self.window = None

    def find_window(self):
        self.window = wait_for(lambda: screen.find_window("VORK"))
        return self.window

    def stderr(self):
        self.err.flush()
        with open(self.err_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def close(self):
        if self.window:
            screen.close_window(int(self.window[0]))
        try:
            code = self.process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = None
        self.out.close()
        self.err.close()
        with open(self.out_path, "rb") as f:
            return code, f.read().decode("latin-1")


def geometry(window):
    """(x, y, width, height) of an X window."""
    words = screen.xdotool("getwindowgeometry", window)
    x, y = map(int, words[3].split(","))
    w, h = map(int, words[words.index("Geometry:") + 1].split("x"))
    return x, y, w, h


def thread_switches(pid):
    """The voluntary context switches of the process's first thread: the
    game's, under Wine."""
    with open(f"/proc/{pid}/task/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def wine_process(game):
    """The Wine process that runs vork.exe (the one started may have handed
    it on)."""
    for pid in [game.process.pid] + [int(p) for p in os.listdir("/proc") if p.isdigit()]:
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if exe.encode() in f.read() or pid == game.process.pid:
                    return pid
        except OSError:
            continue
    return game.process.pid


refs = headless_snaps(linux, data, work)
refs.update(headless_snaps(linux, data, os.path.join(work, "info"), INFO_SCRIPT,
                           ["menu", "second", "info"]))

end_wine_session(wine, env)
screen = XvfbSession(env)
try:
    # -- the window fits the work area ---------------------------------------
    for dpi, args in ((144, []), (96, ["--scale", "5"])):
        registry(DESKTOP, "LogPixels", "REG_DWORD", str(dpi))
        game = Game(f"fit-{dpi}", args)
        try:
            window = game.find_window()
            box = wait_for(lambda: (lambda b: b if b and b[2:] == (960, 720) else None)(
                picture_box(screen.screenshot())))
            place = geometry(window[0]) if window else None
            check(box is not None and place is not None and place[0] >= 0 and place[1] >= 0 and
                  place[0] + place[2] <= SCREEN[0] and place[1] + place[3] <= SCREEN[1],
                  f"at {dpi} dpi {' '.join(args)}: the window is inside the 1280 x 1024 screen "
                  f"at the largest scale that fits (picture {picture_box(screen.screenshot())}, "
                  f"window {place})")
            said = wait_for(lambda: "does not fit the screen's usable area" in game.stderr())
            note = [line for line in game.stderr().splitlines() if line.startswith("vork:")]
            check(said, f"and says so on standard error: {note}")
        finally:
            game.close()
    registry(DESKTOP, "LogPixels", "REG_DWORD", "96")

    # -- the pictures are missing -------------------------------------------
    empty = os.path.join(work, "Spiele für Ännchen", "vork")
    shutil.rmtree(os.path.dirname(empty), ignore_errors=True)
    os.makedirs(empty)
    renamed = os.path.join(work, "renamed", "spiel")
    shutil.rmtree(os.path.dirname(renamed), ignore_errors=True)
    shutil.copytree(data, renamed)
    cases = (
        ("none", empty, ["vork_vol.000, vork_vol.001, vork_vol.002, vork_vol.003, "
                         "vork_vol.004, vork_vol.005"], "Spiele für Ännchen\\vork"),
        ("renamed", renamed, ["vork_vol.000"], "renamed\\vork"),
    )
    for name, folder, lists, where in cases:
        game = Game("missing-" + name, [], folder)
        try:
            def box_text():
                got = subprocess.run([wine, window_text, "#32770"], env=screen.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
                return got.stdout.decode("utf-8", "replace") if got.returncode == 0 else ""
            text = wait_for(box_text)
            check(all(names + ", looked for in " in text for names in lists) and where in text,
                  f"{name}: the message box names what is missing and where it was looked "
                  f"for: {text!r}")
            check(name == "none" or "vork_vol.001" not in text,
                  f"{name}: and only what is missing")
            subprocess.run([wine, window_text, "#32770", "--ok"], env=screen.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            gone = wait_for(lambda: box_text() == "")
            window = game.find_window()
            check(gone and bool(window), f"{name}: once closed, the game plays on in its window")
        finally:
            code, out = game.close()
        check(code == 0 and out.startswith("This session's highest score was: 0\n"),
              f"{name}: and ends as ever: exit code {code}, the session report")

    # -- the settings file in %APPDATA%, in a folder with an accent -----------
    appdata = os.path.join(work, "Ännchen", "AppData")
    shutil.rmtree(os.path.dirname(appdata), ignore_errors=True)
    ini = os.path.join(appdata, "vork", "vork.ini")
    os.makedirs(os.path.dirname(ini))
    with open(ini, "w") as f:
        f.write("# the right hand on the letters\nright = L\n")

    def read_ini():
        with open(ini, encoding="utf-8") as f:
            return f.read()

    def box_of(size):
        return lambda: (lambda b: b if b and b[2:] == size else None)(
            picture_box(screen.screenshot()))
    game = Game("settings-first", [], appdata=appdata)
    try:
        window = game.find_window()
        check(bool(window) and wait_for(box_of((960, 720))), "the window opens with the file")
        screen.xdotool("windowactivate", "--sync", window[0])
        screen.xdotool("key", "alt+Return")
        check(wait_for(box_of((1280, 960))), "Alt+Enter: fullscreen")
        kept = wait_for(lambda: "fullscreen = yes" in read_ini())
        check(kept and read_ini().startswith("# the right hand on the letters\nright = L\n"),
              f"and the file says so at once, the player's lines kept: {read_ini()!r}")
    finally:
        code, out = game.close()
    check(code == 0, f"closed, the game ends as ever (exit code {code})")
    game = Game("settings-again", [], appdata=appdata)
    try:
        game.find_window()
        check(wait_for(box_of((1280, 960))), "started again, the window comes back fullscreen")
    finally:
        game.close()

    # -- an information screen's wake-ups, then a drag by Windows' own frame
    registry(X11, "Decorated", "REG_SZ", "N")
    registry(DESKTOP, "DragFullWindows", "REG_SZ", "1")
    game = Game("framed", [])
    try:
        window = game.find_window()
        x, y, w, h = geometry(window[0])
        # The client area: the frame's sides are alike, its top the caption.
        side = (w - 960) // 2
        box = (x + side, y + h - side - 720, 960, 720)
        check(wait_for(lambda: shows(screen.screenshot(), box, refs["menu"])),
              f"the framed window shows the menu ({w} x {h} with its frame)")
        screen.xdotool("windowactivate", "--sync", window[0])
        check(wait_for(lambda: tap_pointer_to_second(screen, box, refs)),
              "the pointer comes to HOW TO PLAY")
        shown = screen.hold_until("Return", lambda: shows(screen.screenshot(), box, refs["info"]))
        check(shown, "Enter shows the information screen")
        pid = wine_process(game)
        before = thread_switches(pid)
        began = time.monotonic()
        wait_for(lambda: time.monotonic() - began >= COUNTED_SECONDS)
        rate = (thread_switches(pid) - before) / (time.monotonic() - began)
        check(shows(screen.screenshot(), box, refs["info"]) and rate < MOST_WAKE_UPS_A_SECOND,
              f"waiting for Space, the game wakes {rate:.0f} times a second "
              f"(fewer than {MOST_WAKE_UPS_A_SECOND})")
        # Space leaves it, and the menu that comes back starts a round: its
        # frames change the picture every tick.
        started = screen.hold_until("space", lambda: not shows(screen.screenshot(), box,
                                                               refs["info"]))
        check(started, "Space starts a round")
        grab = (x + w // 2, y + 8)  # the title bar
        screen.xdotool("mousemove", str(grab[0]), str(grab[1]))
        screen.xdotool("mousedown", "1")
        try:
            for step in range(1, 11):
                screen.xdotool("mousemove", str(grab[0] + 4 * step), str(grab[1] + 3 * step))
            moved = wait_for(lambda: geometry(window[0])[:2] == (x + 40, y + 30))
            check(moved, f"the window follows the mouse while the button is held "
                  f"({geometry(window[0])[:2]}, from {(x, y)})")
            first = screen.screenshot()
            changed = wait_for(lambda: screen.screenshot()[2] != first[2])
            check(changed, "while it is held the round goes on and the window is painted")
        finally:
            screen.xdotool("mouseup", "1")
        # Minimised with the frame's button (the third from the right) it has
        # nothing to show: its waits must still sleep, not spin until the
        # window is back (they did, tens of thousands of switches a second).
        x, y, w, h = geometry(window[0])
        screen.xdotool("mousemove", str(x + w - side - 50), str(y + 10))
        screen.xdotool("click", "1")
        before = thread_switches(pid)
        began = time.monotonic()
        wait_for(lambda: time.monotonic() - began >= COUNTED_SECONDS)
        rate = (thread_switches(pid) - before) / (time.monotonic() - began)
        check(rate < MOST_SWITCHES_MINIMISED,
              f"minimised, the game wakes {rate:.0f} times a second "
              f"(fewer than {MOST_SWITCHES_MINIMISED})")
    finally:
        game.close()
        unregister(X11, "Decorated")
finally:
    registry(DESKTOP, "LogPixels", "REG_DWORD", "96")
    screen.close()
    end_wine_session(wine, env)

finish("window cases under Wine")
