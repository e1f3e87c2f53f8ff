#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "host/quit_signals.h"

namespace vork {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The wake-up pipe: made before the handlers go in, so that no signal can
// find it missing.
int wakeRead = -1;
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free);

int alive = 0;
struct sigaction before[kSignalCount] = {};

extern "C" void onQuitSignal(int) {
    const int saved = errno;
    signalled.store(true);
    const int fd = wakeWrite.load();
    if (fd >= 0) {
        const char byte = 1;
        (void)!write(fd, &byte, 1);  // a full pipe is awake already
    }
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals() {
    if (alive++ > 0) return;
    signalled.store(false);
    int fds[2];
    if (pipe(fds) == 0) {
        for (int fd : fds) {
            fcntl(fd, F_SETFD, FD_CLOEXEC);
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        wakeRead = fds[0];
        wakeWrite.store(fds[1]);
    }
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a system call that could wait for ever (opening a FIFO
    // nobody reads) gives up, and the quit path is taken.
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &before[i]);
}

QuitSignals::~QuitSignals() {
    if (--alive > 0) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &before[i], nullptr);
    const int fd = wakeWrite.exchange(-1);
    if (fd >= 0) close(fd);
    if (wakeRead >= 0) close(wakeRead);
    wakeRead = -1;
}

bool QuitSignals::raised() { return signalled.load(); }

int QuitSignals::wakeFd() { return wakeRead; }

void* QuitSignals::wakeEvent() { return nullptr; }

}  // namespace vork
