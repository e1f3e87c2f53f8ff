#!/usr/bin/env python3
"""The sound of vork.exe under Wine, heard by a device that keeps real time:
Wine's pulse driver plays into a PulseAudio null sink of the test's own,
and parec records the sink's monitor. A round is started in the real window
under Xvfb, three shots are fired and the round is left with Escape: every
Shot must be its four tones at their pitches and lengths and, like the
round-over sound, without a gap (a stretch of silence inside a sound, left
where the stream ran dry). Through WASAPI the device must rest while the
speaker is silent: the sound server has no stream of the game's on the
title menu, nor once the round-over sound has ended.

    sound_test.py LINUX_VORK VORK_EXE DATA_DIR WORK_DIR [waveout]

With "waveout" the program is made to play through waveOut, its way where
WASAPI does not open (VORK_WINDOWS_AUDIO=waveout): one Shot, and no rest
asked of it.

WINE (default /usr/lib/wine/wine64) runs the exe in WINEPREFIX (default
WORK_DIR/wineprefix). Each step waits for what it needs (the menu on the
screen, a sound in the recording), never for a set time.
"""
import array
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, finish  # noqa: E402
from null_sink import RATE, Capture, NullSink  # noqa: E402
from picture_match import headless_snaps, picture_box, shows  # noqa: E402
from xvfb_session import XvfbSession, end_wine_session, wait_for  # noqa: E402

linux, exe, data, work = sys.argv[1:5]
wave_out = sys.argv[5:6] == ["waveout"]
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
home = os.path.join(work, "home")
os.makedirs(home, exist_ok=True)
capture = os.path.join(work, "capture.raw")
if os.path.exists(capture):
    os.remove(capture)
env = dict(os.environ, HOME=home, WINEDEBUG="-all")
env.setdefault("WINEPREFIX", os.path.join(work, "wineprefix"))
if wave_out:
    env["VORK_WINDOWS_AUDIO"] = "waveout"
shots_fired = 1 if wave_out else 3
UNIT = 16383 / 1193182  # one tone unit, in seconds
SHOT = [80, 60, 40, 20]  # the Shot's frequency words, 8 units each
LOUD = 64  # a sample further from zero than this is not silence
ENDS = RATE // 10  # silence longer than this ends a sound
# Silence longer than this inside a sound is a gap: a tone's own crossings
# of zero last well under a millisecond.
GAP = RATE * 3 // 1000


def heard_hertz(word):
    return 1193182.0 / (1193180 // word)


class Heard(Capture):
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
            elif i - last > ENDS:
                return True
        return False


refs = headless_snaps(linux, data, work)
end_wine_session(wine, env)
sink = NullSink(work, env)
screen = XvfbSession(sink.env)
heard = Heard(capture)
sink.record(capture)
escaped = None  # where the recording stood when Escape ended the round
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
    if not wave_out:
        check(wait_for(lambda: sink.streams() == 0),
              "on the silent title menu the device rests (no stream open in the sound server)")
    screen.xdotool("windowactivate", "--sync", window[0])
    # A round: Enter held until the menu has gone.
    screen.hold_until("Return", lambda: not shows(screen.screenshot(), box, refs["menu"]))
    # Three shots, each held until its sound begins and then let sound out.
    for _ in range(shots_fired):
        start = heard.read()
        if not screen.hold_until("space", lambda: heard.loud_from(start) is not None):
            break
        began = heard.loud_from(start)
        wait_for(lambda: heard.quiet_after(began))
    # Escape ends the round: the round-over sound, heard out to its end.
    if not wave_out:
        escaped = heard.read()
        screen.hold_until("Escape", lambda: heard.loud_from(escaped) is not None)
        over = heard.loud_from(escaped)
        if over is not None:
            wait_for(lambda: heard.quiet_after(over))
        check(wait_for(lambda: sink.streams() == 0),
              "once the sound has ended the device rests again")
    screen.xdotool("key", "alt+F4")
    try:
        game.wait(timeout=120)
    except subprocess.TimeoutExpired:
        pass
finally:
    if game.poll() is None:
        game.kill()
    screen.close()
    end_wine_session(wine, sink.env)
    sink.close()

samples = array.array("h")
if os.path.exists(capture):
    with open(capture, "rb") as f:
        samples.frombytes(f.read())


def spans(first=0):
    """Each sound from `first` on: from a sample that is not silence to the
    first stretch of silence longer than a tenth of a second."""
    i, n = first, len(samples)
    while i < n:
        if abs(samples[i]) <= LOUD:
            i += 1
            continue
        begin, end, quiet = i, i + 1, 0
        while i < n and quiet <= ENDS:
            if abs(samples[i]) > LOUD:
                end, quiet = i + 1, 0
            else:
                quiet += 1
            i += 1
        yield begin, end


def gaps(begin, end):
    """The stretches of silence inside a sound longer than GAP, in ms."""
    found, run = [], 0
    for v in samples[begin:end]:
        if abs(v) <= LOUD:
            run += 1
            continue
        if run > GAP:
            found.append(run * 1000 / RATE)
        run = 0
    return found


def tone_hertz(sound, k):
    tone = 8 * UNIT * RATE
    # Upward zero crossings inside the tone, away from its edges.
    a, b = int(k * tone + 200), int((k + 1) * tone - 200)
    ups = [i for i in range(a, min(b, len(sound))) if sound[i - 1] < 0 <= sound[i]]
    return (len(ups) - 1) * RATE / (ups[-1] - ups[0]) if len(ups) >= 2 else 0.0


def describe(spans_):
    return ", ".join(f"{(e - b) * 1000 / RATE:.1f} ms with {len(gaps(b, e))} gaps"
                     for b, e in spans_) or "none"


check(len(samples) > RATE, f"the null sink played the stream ({len(samples)} samples recorded)")
cut = escaped if escaped is not None else len(samples)
round_sounds = [(b, e) for b, e in spans() if b < cut]
check(bool(round_sounds), f"something sounds in the round ({describe(round_sounds)})")

# The shot is the sound of 32 tone units; other sounds of the round (a Drop
# burning a plant) may come before it. A shot that a gap broke in two, or
# stretched, is no longer 32 units long: it counts as a shot with gaps.
expected = 8 * len(SHOT) * UNIT


def is_shot(b, e):
    sound = samples[b:e]
    return abs(len(sound) / RATE - expected) < 0.01 and all(
        abs(tone_hertz(sound, k) - heard_hertz(w)) < heard_hertz(w) * 0.02
        for k, w in enumerate(SHOT))


shots = [(b, e) for b, e in round_sounds if is_shot(b, e)]
check(len(shots) == shots_fired, f"each of the {shots_fired} Shots fired is 32 tone units, "
      f"{expected * 1000:.1f} ms, at the Shot's pitches ({len(shots)} are; the round's sounds: {describe(round_sounds)})")
check(all(not gaps(b, e) for b, e in round_sounds),
      f"no sound of the round has a gap ({describe(round_sounds)})")
for b, e in shots[:1]:
    for k, word in enumerate(SHOT):
        hertz, want = tone_hertz(samples[b:e], k), heard_hertz(word)
        check(abs(hertz - want) < want * 0.02,
              f"tone {k + 1}: {hertz:.2f} Hz, {want:.2f} Hz expected")
if not wave_out:
    over = next(spans(cut), None) if escaped is not None else None
    check(over is not None and over[1] - over[0] > RATE // 2,
          f"the round-over sound plays ({describe([over] if over else [])})")
    if over is not None:
        check(not gaps(*over), f"the round-over sound has no gap ({describe([over])})")

finish("sound under Wine through " + ("waveOut" if wave_out else "WASAPI"))
