#include "round/session.h"

namespace vork {

Session session;
const char* commandWord = "";

}  // namespace vork
