/*
 * Turns SIGINT and SIGTERM into one flag for the whole process, and keeps the earlier handlers
 * until the destructor restores them.
 */
#include <signal.h>

#include <atomic>

#include "host/headless/quit_signals.h"

namespace vork {

namespace {

std::atomic<bool> signalled{false};
// A signal handler may touch an atomic only if it is lock-free; a lock could be held by the very
// code it interrupted.
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction oldInt = {};
struct sigaction oldTerm = {};

extern "C" void onQuitSignal(int) { signalled.store(true); }

}  // namespace

QuitSignals::QuitSignals() {
    // Cleared before the handlers go in, so that a signal arriving right after them is not wiped
    // out.
    signalled.store(false);
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
}

bool QuitSignals::raised() { return signalled.load(); }

}  // namespace vork
