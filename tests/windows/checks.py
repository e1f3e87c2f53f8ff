"""The checks of a Windows test script: each one said as it is made, and at
the end how many passed and the exit code that tells."""

import sys

_failures = []
_passed = 0


def check(ok, what):
    global _passed
    if ok:
        _passed += 1
        print("ok:", what)
    else:
        _failures.append(what)
        print("FAILED:", what)


def finish(name):
    print(f"{name}: {_passed} passed, {len(_failures)} failed")
    sys.exit(1 if _failures else 0)
