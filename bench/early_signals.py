#!/usr/bin/env python3
"""How soon after its start a headless run takes a SIGTERM as a quit.

Usage: bench/early_signals.py VORK DATA_DIR [RUNS] [DELAYS_MS]
       (RUNS defaults to 40, DELAYS_MS to 1,2,5,10)

For each delay, RUNS headless runs (`--max-ticks 4000`, long enough to be
still going at the last delay) are each sent one SIGTERM that many
milliseconds after they were started, and counted: caught (exit 0 and the
session report on standard output: the quit path), killed by the signal
(before the program's handlers were in), or ended before the signal came.
Also prints how many shared objects the loader brought in for such a run
(LD_DEBUG=files). Measured, never judged (bench/README.md).
"""
import os
import signal
import subprocess
import sys
import tempfile
import time


def loaded_objects(vork, data):
    with tempfile.TemporaryDirectory() as logs:
        env = dict(os.environ, LD_DEBUG="files", LD_DEBUG_OUTPUT=os.path.join(logs, "ld"))
        subprocess.run([vork, "--headless", "--data", data, "--max-ticks", "400"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        names = set()
        for name in os.listdir(logs):
            with open(os.path.join(logs, name), encoding="utf-8", errors="replace") as log:
                for line in log:
                    if "file=" in line and "generating link map" in line:
                        names.add(line.split("file=", 1)[1].split(" [", 1)[0])
        return sorted(names)


def one_run(vork, data, delay):
    started = time.perf_counter()
    child = subprocess.Popen([vork, "--headless", "--data", data, "--max-ticks", "4000"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    left = started + delay / 1000.0 - time.perf_counter()
    if left > 0:
        time.sleep(left)
    sent = time.perf_counter()
    child.send_signal(signal.SIGTERM)
    out, _ = child.communicate()
    if child.returncode == -signal.SIGTERM:
        return "killed", sent - started
    if child.returncode == 0 and b"This session's highest score was" in out:
        # a run that had ended before the signal came took no signal at all
        return "caught", sent - started
    return "other", sent - started


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    vork, data = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    delays = [float(d) for d in (sys.argv[4] if len(sys.argv) > 4 else "1,2,5,10").split(",")]
    objects = loaded_objects(vork, data)
    print(f"{vork}: {len(objects)} shared objects loaded by a headless run")
    for delay in delays:
        counts = {"caught": 0, "killed": 0, "other": 0}
        late = []
        for _ in range(runs):
            what, at = one_run(vork, data, delay)
            counts[what] += 1
            late.append(at * 1000.0)
        late.sort()
        print(f"SIGTERM {delay:g} ms after the start (median {late[len(late) // 2]:.2f} ms): "
              f"{counts['caught']} of {runs} caught, {counts['killed']} killed, "
              f"{counts['other']} otherwise")


if __name__ == "__main__":
    main()
