// The SDL back end as a module of its own (vork-sdl.so), which the Linux
// program loads only when a window is wanted, so that a run without one
// never maps SDL and what it brings in. What passes between the two is this
// header: one C entry point whose answer starts with the module's ABI key,
// compared before anything else of it is used.
#pragma once

#include <memory>

#include "host/host.h"
#include "host/sdl/sdl_host.h"

namespace vork {

// The program's quit signals. The module shares them rather than keeping a
// copy of its own: one set of handlers, in from the program's first moment,
// and a signal that came before the module was loaded is still seen.
struct ProgramQuitSignals {
    bool (*raised)() = nullptr;
    int (*wakeFd)() = nullptr;
};

struct WindowModule {
    // The key of the build that made the module (VORK_WINDOW_MODULE_ABI,
    // from CMakeLists.txt): the program takes the module only when it is
    // its own.
    const char* abi = nullptr;
    // makeSdlHost, with the program's quit signals.
    std::unique_ptr<Host> (*makeHost)(const SdlOptions& options,
                                      const ProgramQuitSignals& quit) = nullptr;
};

// The entry point's name, for dlsym.
constexpr const char* kWindowModuleEntry = "vorkWindowModule";

using WindowModuleEntry = const WindowModule* (*)();

}  // namespace vork

extern "C" const vork::WindowModule* vorkWindowModule();
