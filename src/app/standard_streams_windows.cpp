// vork.exe, a GUI program, has no console of its own: started by
// double-click it shows none, but started from a console it writes there,
// and started by another program (a test) it writes to the pipes or files it
// was given. vork.com, the same program for the command prompt, has its
// console's streams from the start.
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <fcntl.h>
#include <io.h>
// clang-format on

#include <cstdio>

#include "app/standard_streams.h"

namespace vork {

namespace {

bool usable(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void openClosedStandardStreams() {
    const bool out = usable(STD_OUTPUT_HANDLE);
    const bool err = usable(STD_ERROR_HANDLE);
    // Streams given by the starting program are kept; the console started
    // from serves the others, and with none they go to the null device.
    const bool console = (!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS);
    if (!out) std::freopen(console ? "CONOUT$" : "NUL", "w", stdout);
    if (!err) std::freopen(console ? "CONOUT$" : "NUL", "w", stderr);
    // The same bytes as on Linux: no carriage returns added.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// A write to a pipe whose reader left fails with an error on Windows; it
// never ends the process, so there is nothing to turn off.
void ignoreBrokenPipes() {}

}  // namespace vork
