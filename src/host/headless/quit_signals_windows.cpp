#include <windows.h>

#include <atomic>

#include "host/headless/quit_signals.h"

namespace vork {

namespace {

std::atomic<bool> signalled{false};

// Runs on a thread of its own that the console starts. Returning TRUE keeps
// the process alive for the quit path; for the console closing, Windows ends
// it a few seconds later anyway.
BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            signalled.store(true);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

QuitSignals::QuitSignals() {
    signalled.store(false);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

QuitSignals::~QuitSignals() { SetConsoleCtrlHandler(onConsoleEvent, FALSE); }

bool QuitSignals::raised() { return signalled.load(); }

}  // namespace vork
