// The kernel's view of a thread of this process: whether it sleeps, and how
// often it has given up the processor of its own accord. What a test reads
// here does not depend on how fast the machine is.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/proc_state.h"

namespace vork::test {

// Sleeps ('S' in /proc/self/task/TID/stat): in a system call that waits.
inline bool threadSleeps(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return statSaysAsleep(stat);
}

// Waits until thread `tid` sleeps; false if it has not within `limit`, a
// time no machine should come near.
inline bool waitUntilThreadSleeps(pid_t tid,
                                  std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!threadSleeps(tid)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The times the calling thread has slept so far: every wait in a system call
// that blocks counts one.
inline long voluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

}  // namespace vork::test
