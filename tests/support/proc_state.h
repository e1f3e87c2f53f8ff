// The kernel's state of a process or thread, from its /proc stat line.
#pragma once

#include <string>

namespace vork::test {

// Whether a /proc/.../stat line says 'S': asleep in a system call that waits.
// The state follows the program's name, which is in parentheses and may hold
// anything, so it is found after the last ')'.
inline bool statSaysAsleep(const std::string& stat) {
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

}  // namespace vork::test
