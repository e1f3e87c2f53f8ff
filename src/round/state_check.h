// The range check of the round's state: every field of RoundState and of the
// session values must stay inside the values the game gives it.
#pragma once

#include <string>

#include "round/round_state.h"
#include "round/session.h"

namespace vork {

// One line per field outside its values, naming the field and its value;
// empty when everything is in range.
std::string roundStateFaults(const RoundState& rs, const Session& s);

// Whether the frame loop checks after every frame: on when VORK_CHECK_STATE
// is set to anything but "0", off when it is "0", and otherwise on in a
// build without NDEBUG.
bool stateCheckingOn();

// When checking is on and a field is out of range: the faults go to standard
// error and the program aborts.
void checkRoundState(const RoundState& rs, const Session& s);

}  // namespace vork
