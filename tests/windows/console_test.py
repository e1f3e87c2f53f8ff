#!/usr/bin/env python3
"""vork.com at Wine's command prompt, as a player types at cmd's own
prompt (cmd reads the keys from a terminal, so it is the interactive cmd,
which waits only for console programs): "vork" runs vork.com, whose output
comes before the next prompt, exactly the Linux program's, and whose exit
code is %ERRORLEVEL% afterwards.

    console_test.py LINUX_VORK PACKAGE_DIR WORK_DIR

PACKAGE_DIR holds vork.exe, vork.com and the pictures, as the zip does.
WINE (default /usr/lib/wine/wine64) runs cmd in WINEPREFIX (default
WORK_DIR/wineprefix); no display is needed.
"""
import os
import fcntl
import pty
import re
import select
import struct
import shutil
import subprocess
import sys
import termios
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, finish  # noqa: E402
from xvfb_session import LIMIT  # noqa: E402

linux, package, work = sys.argv[1:4]
wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
os.makedirs(work, exist_ok=True)
env = dict(os.environ, WINEDEBUG="-all")
env.setdefault("WINEPREFIX", os.path.join(work, "wineprefix"))
env.pop("DISPLAY", None)
SCRIPT = "0 down Space\n30 up Space\n300 quit\n"


def plain(raw):
    """The terminal's text without Wine's console escapes (a blank is drawn
    as "erase, step right"). When the console falls behind it redraws lines
    by moving the cursor to them; each such move starts a new line here, so
    that a redrawn line is not glued to the one before."""
    text = raw.decode("utf-8", "replace")
    text = re.sub(r"\x1b\][^\x07]*\x07", "", text)
    text = re.sub(r"\x1b\[K\x1b\[(\d+)C", lambda m: " " * int(m.group(1)), text)
    text = re.sub(r"\x1b\[(\d+)C", lambda m: " " * int(m.group(1)), text)
    text = re.sub(r"\x1b\[[0-9;]*[HfdBE]", "\n", text)
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text)
    return text.replace("\r\r\n", "\n").replace("\r\n", "\n")


folder = os.path.join(work, "vork")
shutil.rmtree(folder, ignore_errors=True)
shutil.copytree(package, folder)
with open(os.path.join(folder, "script.txt"), "w") as f:
    f.write(SCRIPT)
linux_run = subprocess.run([linux, "--headless", "--data", package, "--script",
                            os.path.join(folder, "script.txt")], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
expected_help = subprocess.run([linux, "--help"], stdout=subprocess.PIPE).stdout.decode()

commands = [
    "vork --help",
    "echo code=%ERRORLEVEL%",
    "vork --frobnicate",
    "echo code=%ERRORLEVEL%",
    "vork --headless --script script.txt",
    "echo code=%ERRORLEVEL%",
]
PROMPT = "vork>"
master, slave = pty.openpty()
# A terminal wide enough that no prompt and command wraps, however deep the
# folder: a wrapped line would split the command it echoes.
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 500, 0, 0))
# Raw from the start, as Wine's console makes it once cmd reads: a key
# typed before that would otherwise arrive as a line feed, not Enter.
tty.setraw(slave)
cmd = subprocess.Popen([wine, "cmd"], stdin=slave, stdout=slave, stderr=slave, env=env,
                       cwd=folder)
os.close(slave)
raw = b""


def read_until(condition):
    global raw
    end = time.monotonic() + LIMIT
    while not condition(plain(raw)) and time.monotonic() < end:
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            try:
                raw += os.read(master, 65536)
            except OSError:
                break
    return condition(plain(raw))


try:
    read_until(lambda t: t.count(PROMPT) >= 1)
    for n, line in enumerate(commands, start=2):
        os.write(master, line.encode() + b"\r")
        # The next prompt: cmd is done with the line (for a program it did
        # not wait for, this comes before the program's output).
        read_until(lambda t, n=n: t.count(PROMPT) >= n)
    os.write(master, b"exit\r")
    cmd.wait(timeout=LIMIT)
    # What the console drew after the last prompt we waited for, up to the
    # end of the terminal (the read fails once the console has closed it).
    read_until(lambda t: False)
finally:
    if cmd.poll() is None:
        cmd.kill()
text = plain(raw)
with open(os.path.join(work, "console.txt"), "w") as f:
    f.write(text)
with open(os.path.join(work, "console.raw"), "wb") as f:
    f.write(raw)
# What each command printed: the text between its line and the next prompt
# (the folder, then ">").
found = re.search(r"^(\S*" + re.escape(PROMPT) + ")", text, re.M)
prompt = found.group(1) if found else PROMPT
answers = {}
for line in commands:
    at = text.find(prompt + line)
    start = at + len(prompt + line) + 1
    end = text.find(prompt, start)
    answers.setdefault(line, []).append(text[start:end] if at >= 0 and end >= 0 else None)
# A code is signed: a program that crashed leaves its NTSTATUS, negative.
codes = re.findall(r"^code=(-?\d+)\s*$", text, re.M)


def same_text(shown, printed):
    """The same text but for white space: the terminal breaks lines at its
    width, even inside a word, and draws blanks as cursor steps."""
    return shown is not None and "".join(shown.split()) == "".join(printed.split())


def usage_body(text):
    """The usage but for its last words, where the documents are: the
    installed game's folder on Linux, the zip's docs folder here."""
    return "".join(text.split()).split("exitcodes:")[0]


help_shown = answers["vork --help"][0] or ""
check(usage_body(help_shown) == usage_body(expected_help)
      and "".join(help_shown.split()).endswith("exitcodes:docs/headless.md"),
      "vork --help prints the usage, pointing to the zip's docs, before the next prompt")
check(codes[:1] == ["0"], f"and %ERRORLEVEL% is then 0 (codes {codes})")
bad = answers["vork --frobnicate"][0] or ""
check(bad.startswith("vork: unknown option '--frobnicate'\nusage: vork"),
      f"vork --frobnicate says what is wrong before the next prompt: {bad[:60]!r}")
check(codes[1:2] == ["2"], f"and %ERRORLEVEL% is then 2, as on Linux (codes {codes})")
run = answers["vork --headless --script script.txt"][0] or ""
ran = same_text(run, linux_run.stdout.decode()) and codes[2:3] == ["0"]
check(ran, f"a headless run prints the Linux program's output and leaves exit code 0 "
      f"(codes {codes})" + ("" if ran else f"; the console's last words: {text[-400:]!r}"))

finish("vork.com at the command prompt")
