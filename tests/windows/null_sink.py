"""A PulseAudio server of its own with one null sink, which plays in real
time as a sound card does (a client that falls behind leaves silence in
it), and a recording of what the sink plays, read from its monitor with
parec. Samples are 16-bit mono at 44100 Hz, the game's own format, so
silence records as zeros.
"""
import array
import os
import shutil
import subprocess

from xvfb_session import wait_for

RATE = 44100
SINK = "vork_null"


class NullSink:
    """The server's socket is in WORK_DIR; `env` has what a client (Wine's
    pulse driver, parec) needs to reach it and nothing else."""

    def __init__(self, work, env):
        self.dir = os.path.join(work, "pulse")
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir, mode=0o700)
        socket = os.path.join(self.dir, "native")
        script = os.path.join(self.dir, "server.pa")
        with open(script, "w") as f:
            f.write(f"load-module module-native-protocol-unix socket={socket} auth-anonymous=1\n"
                    f"load-module module-null-sink sink_name={SINK} rate={RATE} channels=1 "
                    "format=s16le\n"
                    f"set-default-sink {SINK}\n")
        self.env = dict(env, PULSE_SERVER="unix:" + socket, PULSE_RUNTIME_PATH=self.dir,
                        PULSE_STATE_PATH=self.dir, XDG_RUNTIME_DIR=self.dir)
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", "--disable-shm=yes",
             "--log-target=file:" + os.path.join(self.dir, "server.log")],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.recorder = None
        up = wait_for(lambda: self.server.poll() is not None or subprocess.run(
            ["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL).returncode == 0)
        if self.server.poll() is not None or not up:
            raise RuntimeError("the PulseAudio server did not start (see "
                               + os.path.join(self.dir, "server.log") + ")")

    def record(self, path):
        """Records the sink's monitor into `path` from now on."""
        self.capture = path
        out = open(path, "wb")
        self.recorder = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1",
             "--latency-msec=20", "-d", SINK + ".monitor"],
            env=self.env, stdout=out, stderr=subprocess.DEVNULL)
        out.close()
        # The monitor runs whether anything plays or not: its first bytes
        # say the recording has begun.
        if not wait_for(lambda: os.path.getsize(path) > 0 or self.recorder.poll() is not None) \
                or self.recorder.poll() is not None:
            raise RuntimeError("parec recorded nothing from the null sink's monitor")

    def streams(self):
        """How many playback streams the server has now (a device that
        rests has none open)."""
        out = subprocess.run(["pactl", "list", "short", "sink-inputs"], env=self.env,
                             capture_output=True, text=True)
        return len(out.stdout.splitlines()) if out.returncode == 0 else None

    def close(self):
        for p in (self.recorder, self.server):
            if p is not None and p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


class Capture:
    """A recording as it grows, read as the sink plays."""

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
