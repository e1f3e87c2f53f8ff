#!/usr/bin/env python3
"""CPU use of vork.exe in its window under Xvfb and Wine, as a percentage of
one core: the title menu, then a round (started with Enter). Counts the
game's own process and, apart, the Wine server of its prefix, which carries
the window messages. Measured, not judged.

    bench/windows_cpu_usage.py VORK_EXE DATA_DIR WORK_DIR [SECONDS]
"""
import os
import subprocess
import sys
import time

exe, data, work = sys.argv[1:4]
seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 10.0
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
prefix = os.path.join(work, "wineprefix")
os.makedirs(work, exist_ok=True)
env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=prefix)
hz = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / hz  # utime + stime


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


def measure(pids):
    before = [cpu_seconds(p) for p in pids]
    start = time.time()
    time.sleep(seconds)
    took = time.time() - start
    return [100 * (cpu_seconds(p) - b) / took for p, b in zip(pids, before)]


xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
env["DISPLAY"] = ":" + xvfb.stdout.readline().decode().strip()
game = subprocess.Popen([wine, exe, "--data", data], env=env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
try:
    time.sleep(12)  # the prefix, the splash and the title, to the menu
    server = wineserver()
    pids = [game.pid] + ([server] if server else [])
    menu = measure(pids)
    subprocess.run(["xdotool", "keydown", "Return"], env=env)
    time.sleep(0.2)
    subprocess.run(["xdotool", "keyup", "Return"], env=env)
    time.sleep(4)  # past the level banner
    round_ = measure(pids)
    for name, figures in (("title menu", menu), ("a round", round_)):
        server_part = f", Wine server {figures[1]:.1f} %" if len(figures) > 1 else ""
        print(f"{name}, {seconds:.0f} s: vork.exe {figures[0]:.1f} % of one core{server_part}")
finally:
    subprocess.run(["xdotool", "key", "alt+F4"], env=env)
    try:
        game.wait(timeout=10)
    except subprocess.TimeoutExpired:
        game.kill()
    xvfb.terminate()
    xvfb.wait()
