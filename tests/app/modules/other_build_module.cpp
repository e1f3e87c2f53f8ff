// A window module of another build: its entry point answers with another
// build's key (and would make no host), as a module left from an older
// install would.
#include "host/sdl/window_module.h"

namespace {

const vork::WindowModule kOtherBuild{"vork 0.9.0 0123456789abcdef", nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const vork::WindowModule* vorkWindowModule() {
    return &kOtherBuild;
}
