/*
 * Holds one string for the whole program, created on first use, which setCommandWord replaces and
 * the other functions read.
 */
#include "round/command_word.h"

#include <utility>

namespace vork {

namespace {

std::string& storedWord() {
    static std::string word;
    return word;
}

}  // namespace

void setCommandWord(std::string word) { storedWord() = std::move(word); }

const std::string& commandWord() { return storedWord(); }

bool commandWordIs(const char* word) { return storedWord() == word; }

}  // namespace vork
