// The command word: the first game argument, compared exactly, case included.
#pragma once

namespace vork {

// True when the command word is exactly `word`.
bool commandWordIs(const char* word);

}  // namespace vork
