#include <windows.h>

#include <atomic>

#include "host/quit_signals.h"

namespace vork {

namespace {

std::atomic<bool> signalled{false};
// Made before the handler goes in, so that no event can find it missing.
HANDLE wake = nullptr;
int alive = 0;

// Runs on a thread of its own that the console starts. TRUE keeps the
// process alive for the quit path; when the console closes, Windows ends the
// process a few seconds later anyway.
BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            signalled.store(true);
            if (wake != nullptr) SetEvent(wake);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

QuitSignals::QuitSignals() {
    if (alive++ > 0) return;
    signalled.store(false);
    wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

QuitSignals::~QuitSignals() {
    if (--alive > 0) return;
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    if (wake != nullptr) CloseHandle(wake);
    wake = nullptr;
}

bool QuitSignals::raised() { return signalled.load(); }

int QuitSignals::wakeFd() { return -1; }

void* QuitSignals::wakeEvent() { return wake; }

}  // namespace vork
