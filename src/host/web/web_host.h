// The host of the game in a web page: the canvas, the browser's keyboard and
// gamepads, Web Audio, and the browser's clock. The game's waits sleep by
// handing control back to the browser until their time has come.
#pragma once

#include <memory>

#include "host/host.h"

namespace vork {

std::unique_ptr<Host> makeWebHost();

}  // namespace vork
