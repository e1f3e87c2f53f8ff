#!/usr/bin/env python3
"""CPU use of vork.exe in its window under Xvfb and Wine, as a percentage of
one core, on each screen: the title menu, an information screen (HOW TO
PLAY) and a round; once with no sound device and once with one that keeps
real time (a PulseAudio server of its own with a null sink, which Wine's
pulse driver plays to); and the Linux program's on the same screens under
the same kind of Xvfb, with SDL's dummy driver and then its pulse driver
into the same kind of sink: the figure the Windows one is held against.
Counts the game's own process, its game thread's wake-ups (voluntary
switches) and, apart, the Wine server of its prefix, which carries the
window messages and waits. Each stretch begins once its screen is up, as
the screen's pixels show. Measured, not judged.

    bench/windows_cpu_usage.py LINUX_VORK VORK_EXE DATA_DIR WORK_DIR [SECONDS]

VORK_WINDOWS_AUDIO=waveout in the environment measures vork.exe through its
waveOut fallback.
"""
import os
import shutil
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "windows"))
from picture_match import headless_snaps, picture_box, shows, tap_pointer_to_second  # noqa: E402
from null_sink import NullSink  # noqa: E402
from xvfb_session import XvfbSession, end_wine_session, wait_for  # noqa: E402

linux, exe, data, work = sys.argv[1:5]
seconds = float(sys.argv[5]) if len(sys.argv) > 5 else 10.0
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
prefix = os.path.join(work, "wineprefix")
os.makedirs(work, exist_ok=True)
base_env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=prefix)
hz = os.sysconf("SC_CLK_TCK")
INFO_SCRIPT = ("125 snap menu\n125.5 down KP2\n125.7 up KP2\n127 snap second\n"
               "128 down Enter\n128.5 up Enter\n135 snap info\n")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / hz  # utime + stime


def switches(pid):
    with open(f"/proc/{pid}/task/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def wineserver():
    """The Wine server whose environment names this prefix."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if not f.read().startswith("wineserver"):
                    continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"WINEPREFIX={prefix}".encode() in f.read().split(b"\0"):
                    return int(pid)
        except OSError:
            continue
    return None


def measure(game_pid, server):
    pids = [game_pid] + ([server] if server else [])
    before = [cpu_seconds(p) for p in pids]
    woke = switches(game_pid)
    start = time.monotonic()
    wait_for(lambda: time.monotonic() - start >= seconds, seconds + 60)
    took = time.monotonic() - start
    figures = [100 * (cpu_seconds(p) - b) / took for p, b in zip(pids, before)]
    return figures, (switches(game_pid) - woke) / took


def tour(name, command, env, on_wine):
    """The three screens of one program, each measured once it is up."""
    screen = XvfbSession(env)
    game = subprocess.Popen(command, env=screen.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: screen.find_window("VORK"))
        box = wait_for(lambda: (lambda b: b if b and b[2:] == (960, 720) else None)(
            picture_box(screen.screenshot())))
        wait_for(lambda: shows(screen.screenshot(), box, refs["menu"]))
        server = wineserver() if on_wine else None
        results = [("title menu", measure(game.pid, server))]
        screen.xdotool("windowactivate", "--sync", window[0])

        wait_for(lambda: tap_pointer_to_second(screen, box, refs))
        screen.hold_until("Return", lambda: shows(screen.screenshot(), box, refs["info"]))
        results.append(("information screen", measure(game.pid, server)))
        # Space leaves it, and the menu that comes back starts a round.
        screen.hold_until("space", lambda: not shows(screen.screenshot(), box, refs["info"]))
        results.append(("round", measure(game.pid, server)))
        for screen_name, (figures, woke) in results:
            server_part = f", Wine server {figures[1]:.1f} %" if len(figures) > 1 else ""
            print(f"{screen_name}, {name}, {seconds:.0f} s: {figures[0]:.1f} % of one core, "
                  f"{woke:.0f} wake-ups/s{server_part}", flush=True)
    finally:
        subprocess.run(["xdotool", "key", "alt+F4"], env=screen.env)
        try:
            game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            game.kill()
        screen.close()
        if on_wine:
            end_wine_session(wine, env)


refs = headless_snaps(linux, data, work, INFO_SCRIPT, ["menu", "second", "info"])
cores = open("/proc/self/status").read().split("Cpus_allowed_list:")[1].split()[0]
print(f"# cores {cores}, load average {' '.join(open('/proc/loadavg').read().split()[:3])}")
# The Linux program under the same Xvfb and through the same kind of sink is
# the figure the Windows one is held against.
home = os.path.join(work, "home")
os.makedirs(home, exist_ok=True)
for device in ("no sound device", "PulseAudio null sink"):
    end_wine_session(wine, base_env)
    pulse = None
    env = dict(base_env, HOME=home)
    if device != "no sound device":
        if shutil.which("pulseaudio") is None:
            print(f"{device}: not measured (no pulseaudio)")
            continue
        pulse = NullSink(work, env)
        env = pulse.env
    try:
        tour(f"vork.exe, {device}", [wine, exe, "--data", data], env, True)
        driver = "dummy" if pulse is None else "pulseaudio"
        tour(f"vork (SDL {driver}), {device}", [linux, "--data", data],
             dict(env, SDL_AUDIODRIVER=driver), False)
    finally:
        if pulse is not None:
            pulse.close()
