#include "shell/messages.h"

#include <cstdio>

namespace vork {

void say(const std::string& line) {
    // Once standard output has failed (its reader left) the game plays on
    // without it.
    if (std::ferror(stdout) != 0) return;
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace vork
