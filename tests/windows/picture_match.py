"""What the window should show, from the Linux program: its headless
snapshots of the same moments, and how a screenshot compares with one
enlarged nearest-neighbour into the window's picture box."""
import os
import subprocess

from png_pixels import pixels

# The moments the windowed tests look for, headless: the menu, the pointer
# at the last entry, back at the first, and the round's first screen (its
# level banner).
MENU_SCRIPT = (
    "125 snap menu\n126 down KP2\n128 up KP2\n129 snap last\n130 down Up\n132 up Up\n"
    "133 snap first\n134 down Down\n136 up Down\n137 snap last_again\n138 down Up\n"
    "140 up Up\n141 down Enter\n141.5 up Enter\n150 snap round\n")
MENU_SNAPS = ["menu", "last", "first", "last_again", "round"]


def headless_snaps(linux, data, work, script=MENU_SCRIPT, names=MENU_SNAPS):
    """The Linux program's snapshots of a script, as lists of RGB pixels."""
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


def picture_box(shot):
    """The box (x, y, width, height) of the screen's non-black pixels."""
    width, height, body = shot
    xs, ys = [], []
    for y in range(height):
        row = body[y * width * 3:(y + 1) * width * 3]
        if row.strip(b"\0"):
            ys.append(y)
            xs.append((len(row) - len(row.lstrip(b"\0"))) // 3)
            xs.append((len(row.rstrip(b"\0")) + 2) // 3 - 1)
    if not ys:
        return None
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


_enlarged = {}


def enlargement(reference, w, h):
    """The reference enlarged nearest-neighbour to w x h, row by row: each
    window pixel shows the picture pixel under its centre."""
    key = (id(reference), w, h)
    if key not in _enlarged:
        columns = [(2 * x + 1) * 320 // (2 * w) for x in range(w)]
        lines = [b"".join(reference[sy * 320 + sx] for sx in columns) for sy in range(200)]
        _enlarged[key] = [lines[(2 * y + 1) * 200 // (2 * h)] for y in range(h)]
    return _enlarged[key]


def differing_pixels(shot, box, reference):
    """How many pixels of the box differ from the reference enlarged into
    it (all of them when the box does not fit the screen)."""
    width, height, body = shot
    x0, y0, w, h = box
    if x0 < 0 or y0 < 0 or x0 + w > width or y0 + h > height:
        return w * h
    wrong = 0
    for y, expected in enumerate(enlargement(reference, w, h)):
        start = ((y0 + y) * width + x0) * 3
        row = body[start:start + w * 3]
        if row != expected:
            wrong += sum(1 for x in range(w) if row[x * 3:x * 3 + 3] != expected[x * 3:x * 3 + 3])
    return wrong


def shows(shot, box, reference):
    """True when the box of the screenshot is exactly the reference."""
    return box is not None and differing_pixels(shot, box, reference) == 0


def tap_pointer_to_second(screen, box, refs):
    """One step of bringing the title menu's pointer to its second entry
    (HOW TO PLAY), for wait_for: true once it is there. The taps are shorter
    than a pass: one that no pass saw is tapped again, one that ran too far
    is tapped back. `refs` holds the headless "menu" and "second" pictures."""
    shot = screen.screenshot()
    if shows(shot, box, refs["second"]):
        return True
    key = "KP_2" if shows(shot, box, refs["menu"]) else "KP_8"
    screen.xdotool("keydown", key, "sleep", "0.006", "keyup", key)
    return False
