#include "host/sdl/quiet_stderr.h"

#include <cstdio>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vork::sdl {

#if defined(__unix__)

QuietStandardError::QuietStandardError() {
    std::fflush(stderr);
    // A standard error closed at start stays closed: no descriptor of ours
    // may take its number.
    if (fcntl(STDERR_FILENO, F_GETFD) < 0) return;
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0 || dup2(nowhere, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
    }
    close(nowhere);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

#else

QuietStandardError::QuietStandardError() {}
QuietStandardError::~QuietStandardError() {}

#endif

}  // namespace vork::sdl
