// The kernel's view of a thread of this process: whether it sleeps, and how
// often it has given up the processor of its own accord. What a test reads
// here does not depend on how fast the machine is.
#pragma once

#include <dirent.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// The times thread `tid` has slept so far, as the kernel counts them
// (voluntary_ctxt_switches in /proc/self/task/TID/status); -1 if it is gone.
inline long threadVoluntarySwitches(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
    }
    return -1;
}

// The threads of this process whose name begins with `prefix`.
inline std::vector<pid_t> threadsNamed(const std::string& prefix) {
    std::vector<pid_t> found;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return found;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(in, name);
        if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(std::stoi(entry->d_name));
    }
    closedir(dir);
    return found;
}

// The threads named so, once there is one: a new thread names itself when
// it starts running. Empty if none is within `limit`.
inline std::vector<pid_t> waitForThreadsNamed(
    const std::string& prefix, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::vector<pid_t> found = threadsNamed(prefix);
    while (found.empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        found = threadsNamed(prefix);
    }
    return found;
}

}  // namespace vork::test
