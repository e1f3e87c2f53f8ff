#include "shell/messages.h"

#include <cstdio>

namespace vork {

void say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace vork
