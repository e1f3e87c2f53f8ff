#!/usr/bin/env python3
"""The sound of vork.exe through waveOut under Wine, captured by ALSA's file
PCM: a round is started in the real window under Xvfb, three shots are
fired, and one of them at least must be the Shot's four tones at their
pitches and lengths.

    sound_test.py VORK_EXE DATA_DIR WORK_DIR

The test process gets an ALSA configuration of its own (HOME is WORK_DIR,
whose .asoundrc turns the default device into 16-bit mono samples at
44100 Hz written to a file), so no sound card is needed.
"""
import array
import os
import subprocess
import sys
import time

exe, data, work = sys.argv[1:4]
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
env = dict(os.environ, HOME=home, WINEDEBUG="-all", WINEPREFIX=os.path.join(work, "wineprefix"))
RATE = 44100
UNIT = 16383 / 1193182  # one tone unit, in seconds
SHOT = [80, 60, 40, 20]  # the Shot's frequency words, 8 units each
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


xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
env["DISPLAY"] = ":" + xvfb.stdout.readline().decode().strip()


def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL).stdout.decode().split()


def hold(key, seconds):
    xdotool("keydown", key)
    time.sleep(seconds)
    xdotool("keyup", key)


game = subprocess.Popen([wine, exe, "--data", data], env=env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
try:
    end = time.time() + 30
    window = []
    while not window and time.time() < end:
        window = xdotool("search", "--onlyvisible", "--name", "^VORK$")
        time.sleep(0.2)
    check(bool(window), "the window opens")
    time.sleep(9)  # the splash and the title, to the menu
    xdotool("windowactivate", "--sync", window[0])
    hold("Return", 0.2)  # a round
    time.sleep(3)  # past the level banner
    # Three shots, a second apart: a machine loaded enough to let Wine's
    # stream run dry can spoil one.
    for _ in range(3):
        hold("space", 0.1)
        time.sleep(1.0)
    time.sleep(0.5)
    xdotool("key", "alt+F4")
    game.wait(timeout=15)
finally:
    if game.poll() is None:
        game.kill()
    xvfb.terminate()
    xvfb.wait()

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
