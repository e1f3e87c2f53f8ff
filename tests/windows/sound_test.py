#!/usr/bin/env python3
"""The sound of vork.exe through waveOut under Wine, captured by ALSA's file
PCM: a round is started in the real window under Xvfb, one shot is fired,
and the Shot's four tones are checked at their pitches and lengths.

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
    time.sleep(4)  # past the level banner
    hold("space", 0.15)  # one shot
    time.sleep(1.5)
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

# The first sound: from its first sample that is not silence to the first
# stretch of silence longer than a tenth of a second.
begin = next((i for i, s in enumerate(samples) if abs(s) > 64), None)
check(begin is not None, "something sounds")
if begin is not None:
    quiet, end = 0, begin
    for i in range(begin, len(samples)):
        if abs(samples[i]) > 64:
            end, quiet = i + 1, 0
        else:
            quiet += 1
            if quiet > RATE // 10:
                break
    length = (end - begin) / RATE
    expected = 8 * len(SHOT) * UNIT
    check(abs(length - expected) < 0.01,
          f"the shot lasts 32 tone units: {length * 1000:.1f} ms, {expected * 1000:.1f} expected")
    tone = 8 * UNIT * RATE
    for k, word in enumerate(SHOT):
        # Upward zero crossings inside the tone, away from its edges.
        a, b = int(begin + k * tone + 200), int(begin + (k + 1) * tone - 200)
        ups = [i for i in range(a, b) if samples[i - 1] < 0 <= samples[i]]
        hertz = (len(ups) - 1) * RATE / (ups[-1] - ups[0]) if len(ups) >= 2 else 0.0
        want = heard_hertz(word)
        check(abs(hertz - want) < want * 0.02,
              f"tone {k + 1}: {hertz:.2f} Hz, {want:.2f} Hz expected")

print(f"sound under Wine: {passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
