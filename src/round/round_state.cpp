#include "round/round_state.h"

namespace vork {

RoundState roundState{};

}  // namespace vork
