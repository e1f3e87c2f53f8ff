#!/usr/bin/env python3
"""The real window of vork.exe under Xvfb and Wine, looked at as a player
would: the title picture shown 4:3 and sharp (the screenshot against a
nearest-neighbour enlargement of the headless snapshot of the same moment),
keypad 2 and the grey arrows moving the pointer, Enter starting a round,
Alt+Enter switching fullscreen and back, and closing the window ending the
program with the session report and exit code 0.

    window_test.py LINUX_VORK VORK_EXE DATA_DIR WORK_DIR

WINE (default /usr/lib/wine/wine64) runs the exe in WORK_DIR/wineprefix.
"""
import ctypes
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import pixels  # noqa: E402

linux, exe, data, work = sys.argv[1:5]
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
os.makedirs(work, exist_ok=True)
env = dict(os.environ, WINEDEBUG="-all")
# A prefix of its own, first made under the Xvfb display: a prefix made
# without a display keeps Wine's stand-in monitor of 1024 x 768.
env["WINEPREFIX"] = os.path.join(work, "wineprefix")
failures = []
passed = 0


def check(ok, what):
    global passed
    if ok:
        passed += 1
        print("ok:", what)
    else:
        failures.append(what)
        print("FAILED:", what)


def headless_snaps(script, names):
    """The Linux program's snapshots of a script, as RGB rows."""
    folder = os.path.join(work, "headless")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "script.txt"), "w") as f:
        f.write(script)
    subprocess.run([linux, "--headless", "--data", data, "--script", "script.txt",
                    "--snap-dir", ".", "--max-ticks", "400"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    out = {}
    for name in names:
        _, _, palette, indices = pixels(os.path.join(folder, name + ".png"))
        out[name] = [palette[i * 3:i * 3 + 3] for i in indices]
    return out


def screenshot(display):
    ppm = subprocess.run(f"xwd -root -silent -display {display} | xwdtopnm 2>/dev/null | pnmdepth 255",
                         shell=True, check=True, stdout=subprocess.PIPE).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # P6 width height maxval
        while ppm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    body = ppm[pos + 1:]
    return width, height, body


def picture_box(shot):
    """The box of the screen's non-black pixels."""
    width, height, body = shot
    xs, ys = [], []
    for y in range(0, height):
        row = body[y * width * 3:(y + 1) * width * 3]
        if row.strip(b"\0"):
            ys.append(y)
            stripped = row.lstrip(b"\0")
            xs.append((len(row) - len(stripped)) // 3)
            xs.append((len(row.rstrip(b"\0")) + 2) // 3 - 1)
    if not ys:
        return None
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


enlarged = {}


def enlargement(reference, w, h):
    """The reference enlarged nearest-neighbour to w x h, row by row."""
    key = (id(reference), w, h)
    if key not in enlarged:
        # Each window pixel shows the picture pixel under its centre.
        columns = [(2 * x + 1) * 320 // (2 * w) for x in range(w)]
        lines = [b"".join(reference[sy * 320 + sx] for sx in columns) for sy in range(200)]
        enlarged[key] = [lines[(2 * y + 1) * 200 // (2 * h)] for y in range(h)]
    return enlarged[key]


def matches(shot, box, reference):
    """How many pixels of the box differ from the reference enlarged
    nearest-neighbour into it."""
    width, height, body = shot
    x0, y0, w, h = box
    if x0 + w > width or y0 + h > height:
        return w * h
    wrong = 0
    for y, expected in enumerate(enlargement(reference, w, h)):
        start = ((y0 + y) * width + x0) * 3
        row = body[start:start + w * 3]
        if row != expected:
            wrong += sum(1 for x in range(w) if row[x * 3:x * 3 + 3] != expected[x * 3:x * 3 + 3])
    return wrong


def wait_for(condition, seconds):
    end = time.time() + seconds
    while time.time() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.2)
    return condition()


# The same moments, headless: the menu, the pointer at the last entry, back
# at the first, and the round's first screen.
refs = headless_snaps(
    "125 snap menu\n126 down KP2\n128 up KP2\n129 snap last\n130 down Up\n132 up Up\n"
    "133 snap first\n134 down Down\n136 up Down\n137 snap last_again\n138 down Up\n"
    "140 up Up\n141 down Enter\n141.5 up Enter\n150 snap round\n",
    ["menu", "last", "first", "last_again", "round"])

xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
display = ":" + xvfb.stdout.readline().decode().strip()
env["DISPLAY"] = display
stdout = open(os.path.join(work, "window.stdout"), "wb")
stderr = open(os.path.join(work, "window.stderr"), "wb")
game = subprocess.Popen([wine, exe, "--data", data], env=env, stdout=stdout, stderr=stderr)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL).stdout.decode().split()


def shows(name, box):
    return lambda: matches(screenshot(display), box, refs[name]) == 0


def hold(key, seconds=0.4):
    xdotool("keydown", key)
    time.sleep(seconds)
    xdotool("keyup", key)


try:
    window = wait_for(lambda: xdotool("search", "--onlyvisible", "--name", "^VORK$"), 30)
    check(bool(window), "the window opens")
    # The box of the picture once the splash has dissolved in.
    box = wait_for(lambda: (lambda b: b if b and b[2:] == (960, 720) else None)(
        picture_box(screenshot(display))), 20) or picture_box(screenshot(display))
    if not box or box[2:] != (960, 720):
        w_, h_, body_ = screenshot(display)
        with open(os.path.join(work, "box.ppm"), "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (w_, h_) + body_)
    check(box is not None and (box[2], box[3]) == (960, 720),
          f"the picture fills a 960 x 720 client area, 4:3 (box {box})")
    menu_shown = wait_for(shows("menu", box), 20)
    wrong = matches(screenshot(display), box, refs["menu"])
    check(menu_shown, f"the title menu is the headless snapshot enlarged nearest-neighbour "
          f"({wrong} of {960 * 720} pixels differ)")

    xdotool("windowactivate", "--sync", window[0])
    hold("KP_2")
    check(wait_for(shows("last", box), 3), "keypad 2 held moves the pointer to the last entry")
    hold("Up")
    check(wait_for(shows("first", box), 3), "grey Up held moves it back to the first")
    hold("Down")
    check(wait_for(shows("last_again", box), 3), "grey Down held moves it down again")
    hold("Up")
    check(wait_for(shows("first", box), 3), "and Up to the first entry")

    # Alt alone and F10 would open the window menu and hold the game in its
    # loop: the pointer must still move after them. (Alt+Space cannot be
    # tried here: its Space reaches the game and chooses the entry.)
    for keys in ("alt", "F10"):
        xdotool("key", keys)
    hold("KP_2")
    check(wait_for(shows("last", box), 3), "after Alt and F10 the game still runs")
    hold("Up")
    check(wait_for(shows("first", box), 3), "and the pointer is back at the first entry")

    hold("Return", 0.2)
    check(wait_for(shows("round", box), 3), "Enter starts a round: its first screen shows")

    xdotool("key", "alt+Return")
    full = wait_for(lambda: picture_box(screenshot(display)) == (0, 32, 1280, 960), 5)
    check(full, f"Alt+Enter: fullscreen, the picture 1280 x 960 between bars "
          f"(box {picture_box(screenshot(display))})")
    check(matches(screenshot(display), (0, 32, 1280, 960), refs["round"]) == 0,
          "the fullscreen picture is sharp too")
    xdotool("key", "alt+Return")
    back = wait_for(lambda: (picture_box(screenshot(display)) or (0, 0, 0, 0))[2:] == (960, 720), 5)
    check(back, "Alt+Enter again: back to the 960 x 720 window")

    # The window manager's close: WM_DELETE_WINDOW on the window, as a
    # close button sends it.
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    dpy = xlib.XOpenDisplay(display.encode())

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 12)]

    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = int(window[0])
    event.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.data[1] = 0  # CurrentTime
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XSendEvent(dpy, int(window[0]), 0, 0, ctypes.byref(event))
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XFlush(dpy)
    try:
        code = game.wait(timeout=15)
    except subprocess.TimeoutExpired:
        code = None
    stdout.close()
    with open(os.path.join(work, "window.stdout"), "rb") as f:
        out = f.read().decode("latin-1")
    check(code == 0, f"closing the window ends the program with exit code 0 (got {code})")
    check(out.startswith("This session's highest score was: 0\n") and "Thank you for playing" in out,
          "the session report and the closing notice are on standard output")
finally:
    if game.poll() is None:
        game.kill()
    xvfb.terminate()
    xvfb.wait()

print(f"window under Wine: {passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
