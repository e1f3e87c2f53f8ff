#include "round/command_word.h"

#include <cstring>

#include "round/session.h"

namespace vork {

bool commandWordIs(const char* word) {
    return commandWord != nullptr && std::strcmp(commandWord, word) == 0;
}

}  // namespace vork
