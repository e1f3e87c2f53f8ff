#include "round/session.h"

namespace vork {

Session session;

}  // namespace vork
