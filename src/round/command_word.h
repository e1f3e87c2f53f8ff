// The command word: the first game argument, compared exactly, case included.
#pragma once

#include <string>

namespace vork {

// The first argument left after the port's options ("" when there is none).
// Read when a round is set up and at every wave.
void setCommandWord(std::string word);
const std::string& commandWord();

// True when the command word is exactly `word`.
bool commandWordIs(const char* word);

}  // namespace vork
