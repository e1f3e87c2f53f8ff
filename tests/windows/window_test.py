#!/usr/bin/env python3
"""The real window of vork.exe under Xvfb and Wine, looked at as a player
would: the title picture shown 4:3 and sharp (the screenshot against a
nearest-neighbour enlargement of the headless snapshot of the same moment),
keypad 2 and the grey arrows moving the pointer, Alt+Enter switching
fullscreen and back without choosing an entry, Enter starting a round, and
closing the window ending the program with the session report and exit
code 0.

    window_test.py LINUX_VORK VORK_EXE DATA_DIR WORK_DIR

WINE (default /usr/lib/wine/wine64) runs the exe in WINEPREFIX (default
WORK_DIR/wineprefix). Each step waits for the screen to show what it should,
never for a set time.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, finish  # noqa: E402
from picture_match import differing_pixels, headless_snaps, picture_box, shows  # noqa: E402
from xvfb_session import XvfbSession, end_wine_session, wait_for  # noqa: E402

linux, exe, data, work = sys.argv[1:5]
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
os.makedirs(work, exist_ok=True)
env = dict(os.environ, WINEDEBUG="-all")
env.setdefault("WINEPREFIX", os.path.join(work, "wineprefix"))
WINDOWED = (960, 720)  # 320 x 240 times 3, the picture 4:3 in it
FULLSCREEN_BOX = (0, 32, 1280, 960)  # 4:3 on the 1280 x 1024 screen, bars above and below


refs = headless_snaps(linux, data, work)

# A session that began on no display (or another one) would keep the window
# off this screen.
end_wine_session(wine, env)
screen = XvfbSession(env)
stdout = open(os.path.join(work, "window.stdout"), "wb")
stderr = open(os.path.join(work, "window.stderr"), "wb")
game = subprocess.Popen([wine, exe, "--data", data], env=screen.env, stdout=stdout, stderr=stderr)


def box_of_size(size):
    """The picture's box once it has that size (the splash dissolving in, a
    switch of fullscreen under way: not yet)."""
    box = picture_box(screen.screenshot())
    return box if box and box[2:] == size else None


def showing(name, box):
    return lambda: shows(screen.screenshot(), box, refs[name])


try:
    window = wait_for(lambda: screen.find_window("VORK"))
    check(bool(window), "the window opens")
    box = wait_for(lambda: box_of_size(WINDOWED))
    if not box:
        screen.save_screen(os.path.join(work, "box.ppm"))
        box = picture_box(screen.screenshot())
    check(box is not None and box[2:] == WINDOWED,
          f"the picture fills a 960 x 720 client area, 4:3 (box {box})")
    if box is None:
        raise SystemExit("FAILED: no picture on the screen; the other checks need it")
    menu_shown = wait_for(showing("menu", box))
    wrong = differing_pixels(screen.screenshot(), box, refs["menu"])
    check(menu_shown, f"the title menu is the headless snapshot enlarged nearest-neighbour "
          f"({wrong} of {960 * 720} pixels differ)")

    screen.xdotool("windowactivate", "--sync", window[0])
    check(screen.hold_until("KP_2", showing("last", box)),
          "keypad 2 held moves the pointer to the last entry")
    check(screen.hold_until("Up", showing("first", box)), "grey Up held moves it back to the first")
    check(screen.hold_until("Down", showing("last_again", box)),
          "grey Down held moves it down again")
    check(screen.hold_until("Up", showing("first", box)), "and Up to the first entry")

    # Alt alone and F10 would open the window menu and hold the game in its
    # loop: the pointer must still move after them. (Alt+Space cannot be
    # tried here: its Space reaches the game and chooses the entry.)
    for keys in ("alt", "F10"):
        screen.xdotool("key", keys)
    check(screen.hold_until("KP_2", showing("last", box)), "after Alt and F10 the game still runs")
    check(screen.hold_until("Up", showing("first", box)),
          "and the pointer is back at the first entry")

    # Alt+Enter on the menu: its Enter must not choose the entry, so the
    # menu goes on in fullscreen, as sharp, its pointer still moving.
    screen.xdotool("key", "alt+Return")
    full = wait_for(lambda: picture_box(screen.screenshot()) == FULLSCREEN_BOX)
    check(full, f"Alt+Enter: fullscreen, the picture 1280 x 960 between bars "
          f"(box {picture_box(screen.screenshot())})")
    check(wait_for(showing("first", FULLSCREEN_BOX)),
          "the fullscreen picture is the menu, sharp too")
    check(screen.hold_until("KP_2", showing("last", FULLSCREEN_BOX)) and
          screen.hold_until("Up", showing("first", FULLSCREEN_BOX)),
          "Alt+Enter's Enter did not reach the game: the menu still takes the keys")
    screen.xdotool("key", "alt+Return")
    box = wait_for(lambda: box_of_size(WINDOWED))
    check(box is not None, "Alt+Enter again: back to the 960 x 720 window")
    box = box or picture_box(screen.screenshot())

    # Enter held until the menu goes; the round's first screen is its level
    # banner, which the game shows for 50 ticks.
    left = screen.hold_until("Return", lambda: not shows(screen.screenshot(), box, refs["first"]))
    check(left and wait_for(showing("round", box)), "Enter starts a round: its first screen shows")

    screen.close_window(int(window[0]))
    try:
        code = game.wait(timeout=120)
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
    screen.close()
    end_wine_session(wine, env)

finish("window under Wine")
