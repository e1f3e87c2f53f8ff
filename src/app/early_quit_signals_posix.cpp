// The quit signals are caught from before the libraries the program links
// with are initialised: a function of the program's own .preinit_array runs
// first of all, as soon as the loader has mapped them. A signal in the
// moments before that (the loader mapping the six it links with, about a
// millisecond and a half; the window's come later, in a module) still ends
// the program as the signal's default does.
#include <new>

#include "host/quit_signals.h"

namespace {

// Never destroyed: the handlers stay in until the program's very end, and
// main's own QuitSignals shares them (and so does not clear a signal that
// came before it).
alignas(vork::QuitSignals) unsigned char early[sizeof(vork::QuitSignals)];

void catchQuitSignals(int, char**, char**) { new (early) vork::QuitSignals; }

}  // namespace

__attribute__((section(".preinit_array"),
               used)) void (*const vorkEarlyQuitSignals)(int, char**, char**) = catchQuitSignals;
