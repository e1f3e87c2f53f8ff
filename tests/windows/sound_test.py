#!/usr/bin/env python3
"""The sound of vork.exe through waveOut under Wine, captured by ALSA's file
PCM: a round is started in the real window under Xvfb, three shots are
fired, and one of them at least must be the Shot's four tones at their
pitches and lengths.

    sound_test.py LINUX_VORK VORK_EXE DATA_DIR WORK_DIR

The test process gets an ALSA configuration of its own (HOME is WORK_DIR,
whose .asoundrc turns the default device into 16-bit mono samples at
44100 Hz written to a file), so no sound card is needed. WINE (default
/usr/lib/wine/wine64) runs the exe in WINEPREFIX (default
WORK_DIR/wineprefix). Each step waits for what it needs (the menu on the
screen, a sound in the capture), never for a set time.
"""
import array
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_match import headless_snaps, picture_box, shows  # noqa: E402
from xvfb_session import XvfbSession, end_wine_session, wait_for  # noqa: E402

linux, exe, data, work = sys.argv[1:5]
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
home = os.path.join(work, "home")
os.makedirs(home, exist_ok=True)
capture = os.path.join(work, "capture.raw")
if os.path.exists(capture):
    os.remove(capture)
with open(os.path.join(home, ".asoundrc"), "w") as f:
    f.write(f"""pcm.!default {{
    type plug
    slave {{ pcm "capture" format S16_LE rate 44100 channels 1 }}
}}
pcm.capture {{
    type file
    slave.pcm "null"
    file "{capture}"
    format "raw"
}}
""")
env = dict(os.environ, HOME=home, WINEDEBUG="-all")
env.setdefault("WINEPREFIX", os.path.join(work, "wineprefix"))
RATE = 44100
UNIT = 16383 / 1193182  # one tone unit, in seconds
SHOT = [80, 60, 40, 20]  # the Shot's frequency words, 8 units each
LOUD = 64  # a sample further from zero than this is not silence
GAP = RATE // 10  # silence longer than this ends a sound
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


def heard_hertz(word):
    return 1193182.0 / (1193180 // word)


class Capture:
    """The capture file as it grows, read as the device writes it."""

    def __init__(self, path):
        self.path = path
        self.samples = array.array("h")
        self.pending = b""
        self.offset = 0

    def read(self):
        if os.path.exists(self.path):
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                chunk = self.pending + f.read()
            self.offset += len(chunk) - len(self.pending)
            whole = len(chunk) // 2 * 2
            self.samples.frombytes(chunk[:whole])
            self.pending = chunk[whole:]
        return len(self.samples)

    def loud_from(self, start):
        """The first sample at or after `start` that is not silence."""
        n = self.read()
        return next((i for i in range(start, n) if abs(self.samples[i]) > LOUD), None)

    def quiet_after(self, start):
        """True once the sound begun at `start` has been followed by a
        silence that ends it."""
        n = self.read()
        last = start
        for i in range(start, n):
            if abs(self.samples[i]) > LOUD:
                last = i
            elif i - last > GAP:
                return True
        return False


refs = headless_snaps(linux, data, work)
end_wine_session(wine, env)
screen = XvfbSession(env)
heard = Capture(capture)
game = subprocess.Popen([wine, exe, "--data", data], env=screen.env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
try:
    window = wait_for(lambda: screen.find_window("VORK"))
    check(bool(window), "the window opens")
    box = wait_for(lambda: (lambda b: b if b and b[2:] == (960, 720) else None)(
        picture_box(screen.screenshot())))
    if not box:
        raise SystemExit("FAILED: no picture on the screen; the round cannot be started")
    check(wait_for(lambda: shows(screen.screenshot(), box, refs["menu"])), "the title menu shows")
    screen.xdotool("windowactivate", "--sync", window[0])
    # A round: Enter held until the menu has gone.
    screen.hold_until("Return", lambda: not shows(screen.screenshot(), box, refs["menu"]))
    # Three shots, each held until its sound begins and then let sound out:
    # a machine loaded enough to let Wine's stream run dry can spoil one.
    for _ in range(3):
        start = heard.read()
        if not screen.hold_until("space", lambda: heard.loud_from(start) is not None):
            break
        began = heard.loud_from(start)
        wait_for(lambda: heard.quiet_after(began))
    screen.xdotool("key", "alt+F4")
    try:
        game.wait(timeout=120)
    except subprocess.TimeoutExpired:
        pass
finally:
    if game.poll() is None:
        game.kill()
    screen.close()
    end_wine_session(wine, env)

samples = array.array("h")
if os.path.exists(capture):
    with open(capture, "rb") as f:
        samples.frombytes(f.read())
check(len(samples) > RATE, f"the device played the stream ({len(samples)} samples captured)")

def spans():
    """Each sound: from a sample that is not silence to the first stretch of
    silence longer than a tenth of a second."""
    i, n = 0, len(samples)
    while i < n:
        if abs(samples[i]) <= 64:
            i += 1
            continue
        begin, end, quiet = i, i + 1, 0
        while i < n and quiet <= RATE // 10:
            if abs(samples[i]) > 64:
                end, quiet = i + 1, 0
            else:
                quiet += 1
            i += 1
        yield begin, end


def compacted(begin, end):
    """The samples of a sound with every run of silence longer than 3 ms
    taken out: what the game played, without the gaps that Wine's stream
    leaves when a loaded machine lets it run dry (a tone's own crossings
    of zero last well under a millisecond)."""
    out, run = [], []
    for v in samples[begin:end]:
        if abs(v) <= 64:
            run.append(v)
            continue
        if len(run) <= RATE * 3 // 1000:
            out.extend(run)
        run = []
        out.append(v)
    return out


def tone_hertz(sound, k):
    tone = 8 * UNIT * RATE
    # Upward zero crossings inside the tone, away from its edges.
    a, b = int(k * tone + 200), int((k + 1) * tone - 200)
    ups = [i for i in range(a, min(b, len(sound))) if sound[i - 1] < 0 <= sound[i]]
    return (len(ups) - 1) * RATE / (ups[-1] - ups[0]) if len(ups) >= 2 else 0.0


# The shot is the sound of 32 tone units; other sounds of the round (a Drop
# burning a plant) may come before it.
expected = 8 * len(SHOT) * UNIT
found = [compacted(b, e) for b, e in spans()]
check(bool(found), f"something sounds ({len(found)} sounds)")


def is_shot(sound):
    return abs(len(sound) / RATE - expected) < 0.01 and all(
        abs(tone_hertz(sound, k) - heard_hertz(w)) < heard_hertz(w) * 0.02
        for k, w in enumerate(SHOT))


shots = [f for f in found if is_shot(f)]
lengths = ", ".join(f"{len(f) * 1000 / RATE:.1f}" for f in found)
check(bool(shots), f"a sound is the shot: 32 tone units, {expected * 1000:.1f} ms "
      f"(sounds of {lengths} ms; {len(shots)} of the 3 shots clean)")
for sound in shots[:1]:
    for k, word in enumerate(SHOT):
        hertz, want = tone_hertz(sound, k), heard_hertz(word)
        check(abs(hertz - want) < want * 0.02,
              f"tone {k + 1}: {hertz:.2f} Hz, {want:.2f} Hz expected")

print(f"sound under Wine: {passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
