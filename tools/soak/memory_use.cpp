#include "memory_use.h"

#include <malloc.h>
#include <stddef.h>
#include <unistd.h>

#include <fstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORK_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORK_SOAK_ASAN 1
#endif

#ifdef VORK_SOAK_ASAN
// From the sanitizers' allocator (GCC's headers do not declare it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vork::soak {

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
int64_t statusKilobytes(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size())) * 1024;
    return 0;
}

}  // namespace

MemoryUse memoryUse() {
    MemoryUse m;
#ifdef VORK_SOAK_ASAN
    // AddressSanitizer has its own allocator; malloc's counters say nothing.
    m.heapInUse = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    m.heapInUse = static_cast<int64_t>(mallinfo2().uordblks);
#endif
    m.resident = statusKilobytes("VmRSS");
    return m;
}

int64_t peakResident() { return statusKilobytes("VmHWM"); }

bool residentShowsGrowth() {
#ifdef VORK_SOAK_ASAN
    return false;
#else
    return true;
#endif
}

}  // namespace vork::soak
