#!/usr/bin/env python3
"""The zip a Windows player unpacks, looked at as they would: exactly the
programs, the six pictures and the text files, the text with Windows line
endings, the licences (vork's and that of winpthreads, which is linked in),
the documents that --help and README.txt name, and programs without debug
information that carry the version: vork.exe for the window (no console),
vork.com for the command prompt.

    zip_test.py ZIP VERSION LINUX_VORK
"""
import os
import re
import struct
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, finish  # noqa: E402

path, version, linux = sys.argv[1:4]


PICTURES = [f"vork/vork_vol.00{n}" for n in range(6)]
TEXTS = ["vork/README.txt", "vork/LICENSE.txt", "vork/winpthreads-notice.txt",
         "vork/docs/headless.md", "vork/docs/replay-format.md"]
PROGRAMS = ["vork/vork.exe", "vork/vork.com"]
GUI, CONSOLE = 2, 3  # the PE header's subsystem


def pe(body):
    """The PE file's subsystem, its section names and its fixed version
    (file version as four numbers), or None where it has none."""
    at = struct.unpack_from("<I", body, 0x3C)[0]
    if body[at:at + 4] != b"PE\0\0":
        return None
    sections, optional_size = struct.unpack_from("<H12xH", body, at + 6)
    optional = at + 24
    subsystem = struct.unpack_from("<H", body, optional + 68)[0]
    names = []
    for n in range(sections):
        names.append(body[optional + optional_size + 40 * n:][:8].rstrip(b"\0").decode())
    fixed = body.find(struct.pack("<I", 0xFEEF04BD))
    file_version = None
    if fixed >= 0:
        ms, ls = struct.unpack_from("<II", body, fixed + 8)
        file_version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    return subsystem, names, file_version


with zipfile.ZipFile(path) as z:
    names = sorted(i.filename for i in z.infolist() if not i.filename.endswith("/"))
    check(names == sorted(PROGRAMS + PICTURES + TEXTS), f"the zip holds exactly {names}")
    for name in TEXTS:
        text = z.read(name) if name in names else b""
        lone = len(re.findall(rb"(?<!\r)\n", text))
        check(text and lone == 0, f"{name} has Windows line endings ({lone} bare line feeds)")
    readme = z.read("vork/README.txt").decode() if "vork/README.txt" in names else ""
    licence = z.read("vork/LICENSE.txt").decode() if "vork/LICENSE.txt" in names else ""
    notice = z.read("vork/winpthreads-notice.txt").decode() if "vork/winpthreads-notice.txt" \
        in names else ""
    check(licence.startswith("MIT License") and "The Vork Project" in licence,
          "LICENSE.txt is vork's licence")
    check("mingw-w64 project" in notice and "Permission is hereby granted" in notice,
          "winpthreads-notice.txt is the licence of winpthreads")
    usage = subprocess.run([linux, "--help"], stdout=subprocess.PIPE).stdout.decode()
    documents = re.findall(r"docs/[\w.-]+\.md", usage)
    check(documents and all("vork/" + d in names for d in documents),
          f"what --help points to is in the zip ({documents})")
    for name in TEXTS:
        if name.endswith(".md") and name in names:
            links = re.findall(r"\]\(([^)#]+)(?:#[^)]*)?\)", z.read(name).decode())
            here = os.path.dirname(name)
            local = [link for link in links if "://" not in link]
            broken = [link for link in local
                      if os.path.normpath(os.path.join(here, link)) not in names]
            check(not broken, f"{name}'s links hold in the zip (broken: {broken})")
    for words in ("LICENSE.txt", "winpthreads-notice.txt", "docs\\headless.md", "vork.com",
                  "--record", "--replay", "--snap-at", "--timedemo", "standard output",
                  "shortcut", "scaling", "one entry", "%ERRORLEVEL%",
                  "%APPDATA%\\vork\\vork.ini"):
        check(words in readme, f"README.txt tells of {words}")
    for name, subsystem in (("vork/vork.exe", GUI), ("vork/vork.com", CONSOLE)):
        body = z.read(name) if name in names else b"MZ" + b"\0" * 0x40
        info = pe(body)
        check(info is not None and info[0] == subsystem,
              f"{name} is a {'window' if subsystem == GUI else 'console'} program")
        check(info is not None and not any(s.startswith(".debug") or s.startswith("/")
                                           for s in info[1]),
              f"{name} carries no debug information ({len(body)} bytes, "
              f"sections {info[1] if info else None})")
        wanted = tuple(int(n) for n in (version + ".0").split(".")[:4])
        check(info is not None and info[2] == wanted and
              version.encode("utf-16-le") in body and
              "ProductName".encode("utf-16-le") in body,
              f"{name} has a version resource: {info[2] if info else None}")

finish("the zip")
