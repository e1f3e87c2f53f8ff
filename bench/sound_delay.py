#!/usr/bin/env python3
"""How long from a Shot's key to its first sound, through a device that
keeps real time: a PulseAudio null sink of its own, recorded from its
monitor with parec. The Linux program plays into it through SDL's pulse
driver, vork.exe through Wine's; each in its window under Xvfb, a round
started with Enter, then SHOTS shots with Space (after one that is not
counted). Measured, never judged.

    bench/sound_delay.py LINUX_VORK DATA_DIR WORK_DIR [VORK_EXE] [SHOTS]

A delay is counted in the recording's own samples: from the sample count
recorded when the key went down to the Shot's first sample. So it holds the
game's wait for its next frame (0 to 55 ms, a tick), the tone clock's first
step (13.7 ms), the back end's buffers and the sound server's, and the
recording's own lag (the same for both programs, and subtracted from
neither). vork.exe plays through WASAPI; VORK_WINDOWS_AUDIO=waveout in the
environment makes it use its waveOut fallback.
"""
import os
import statistics
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "windows"))
from null_sink import RATE, Capture, NullSink  # noqa: E402
from picture_match import headless_snaps, picture_box, shows  # noqa: E402
from xvfb_session import XvfbSession, end_wine_session, wait_for  # noqa: E402

linux, data, work = sys.argv[1:4]
exe = sys.argv[4] if len(sys.argv) > 4 and sys.argv[4] else None
count = int(sys.argv[5]) if len(sys.argv) > 5 else 15
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
os.makedirs(work, exist_ok=True)
LOUD = 64


class Heard(Capture):
    def loud_from(self, start):
        n = self.read()
        return next((i for i in range(start, n) if abs(self.samples[i]) > LOUD), None)

    def quiet_for(self, start, samples):
        n = self.read()
        last = start
        for i in range(start, n):
            if abs(self.samples[i]) > LOUD:
                last = i
            elif i - last > samples:
                return True
        return False


def delays(name, command, env):
    capture = os.path.join(work, name + ".raw")
    sink = NullSink(os.path.join(work, name), env)
    screen = XvfbSession(sink.env)
    heard = Heard(capture)
    sink.record(capture)
    game = subprocess.Popen(command, env=screen.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    found = []
    try:
        window = wait_for(lambda: screen.find_window("VORK"))
        box = wait_for(lambda: (lambda b: b if b and b[2:] == (960, 720) else None)(
            picture_box(screen.screenshot())))
        if not window or not box or not wait_for(
                lambda: shows(screen.screenshot(), box, refs["menu"])):
            raise SystemExit(f"{name}: the title menu did not come")
        screen.xdotool("windowactivate", "--sync", window[0])
        screen.hold_until("Return", lambda: not shows(screen.screenshot(), box, refs["menu"]))
        # The first Space may come before the round's frames run (its level
        # banner): that shot is not counted.
        for shot in range(count + 1):
            start = heard.read()
            if not screen.hold_until("space", lambda: heard.loud_from(start) is not None):
                break
            began = heard.loud_from(start)
            # Out to its end, and a little silence, so the next key meets
            # the stream at rest.
            wait_for(lambda: heard.quiet_for(began, RATE // 2))
            if shot > 0:
                found.append((began - start) * 1000 / RATE)
        screen.xdotool("key", "alt+F4")
        try:
            game.wait(timeout=60)
        except subprocess.TimeoutExpired:
            pass
    finally:
        if game.poll() is None:
            game.kill()
        screen.close()
        if exe:
            end_wine_session(wine, sink.env)
        sink.close()
    return found


def line(name, ms):
    if not ms:
        return f"{name}: no Shot heard"
    return (f"{name}: key to first sound median {statistics.median(ms):.1f} ms, "
            f"{min(ms):.1f} to {max(ms):.1f} ms ({len(ms)} shots)")


refs = headless_snaps(linux, data, work)
cores = open("/proc/self/status").read().split("Cpus_allowed_list:")[1].split()[0]
print(f"# cores {cores}, load average {' '.join(open('/proc/loadavg').read().split()[:3])}")
env = dict(os.environ, HOME=os.path.join(work, "home"))
os.makedirs(env["HOME"], exist_ok=True)
print(line("vork (SDL, pulse)", delays(
    "linux", [linux, "--data", data], dict(env, SDL_AUDIODRIVER="pulseaudio"))))
if exe:
    wenv = dict(env, WINEDEBUG="-all")
    wenv.setdefault("WINEPREFIX", os.path.join(work, "wineprefix"))
    end_wine_session(wine, wenv)
    print(line("vork.exe (Wine, pulse)", delays("windows", [wine, exe, "--data", data], wenv)))
