// The keys the game has been told are down. A window or page that loses the
// keyboard never hears those keys come up: its back end lets them go itself
// then, as the keyboard would once they were released, so that none stays
// down in the game for ever.
#pragma once

#include <array>
#include <vector>

#include "host/scan_codes.h"

namespace vork {

class HeldKeys {
public:
    // The game was given `key` going down (or coming up).
    void note(const ScanKey& key, bool pressed);
    // The keys still down, plain keys before grey ones, each in make code
    // order; none is held afterwards.
    std::vector<ScanKey> letGo();

private:
    std::array<bool, 256> held_{};  // by make code, plus 128 for a grey key
};

}  // namespace vork
