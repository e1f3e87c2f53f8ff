#include "host/alt_enter.h"

#include <cstddef>

namespace vork {

AltEnterVerdict AltEnterFilter::judge(EnterKey enter, bool pressed, bool repeat, bool altHeld) {
    if (enter == EnterKey::None) return AltEnterVerdict::Game;
    bool& taken = taken_[static_cast<size_t>(enter)];
    if (!pressed) {
        if (!taken) return AltEnterVerdict::Game;
        taken = false;  // Alt may have gone up first: the release is still ours
        return AltEnterVerdict::Drop;
    }
    if (taken) return AltEnterVerdict::Drop;
    // A repeat of an Enter that went down before Alt is the game's key.
    if (!altHeld || repeat) return AltEnterVerdict::Game;
    taken = true;
    return AltEnterVerdict::Toggle;
}

}  // namespace vork
