// The window module's entry point, and its QuitSignals: built into
// vork-sdl.so only (the test programs link the SDL back end with the real
// quit signals instead). The program's own QuitSignals are alive for as long
// as the module is loaded, so here one only stands for them: it installs
// nothing and asks the program.
#include "host/sdl/window_module.h"

#include "host/quit_signals.h"

namespace vork {

namespace {

ProgramQuitSignals program;

std::unique_ptr<Host> makeHost(const SdlOptions& options, const ProgramQuitSignals& quit) {
    program = quit;
    return makeSdlHost(options);
}

constexpr WindowModule kModule{VORK_WINDOW_MODULE_ABI, makeHost};

}  // namespace

QuitSignals::QuitSignals() = default;

QuitSignals::~QuitSignals() = default;

bool QuitSignals::raised() { return program.raised != nullptr && program.raised(); }

int QuitSignals::wakeFd() { return program.wakeFd != nullptr ? program.wakeFd() : -1; }

void* QuitSignals::wakeEvent() { return nullptr; }

}  // namespace vork

extern "C" __attribute__((visibility("default"))) const vork::WindowModule* vorkWindowModule() {
    return &vork::kModule;
}
