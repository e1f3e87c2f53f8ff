// How much memory the process holds, to see whether a long run grows.
#pragma once

#include <cstdint>

namespace vork::soak {

struct MemoryUse {
    int64_t heapInUse = 0;  // bytes handed out by malloc and not yet freed
    int64_t resident = 0;   // resident set size in bytes
};

MemoryUse memoryUse();
// The highest resident set size of the run so far.
int64_t peakResident();

// Whether the resident set says anything about growth: not under
// AddressSanitizer, which holds freed memory back in quarantine.
bool residentShowsGrowth();

}  // namespace vork::soak
