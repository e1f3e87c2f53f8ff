// Alt+Enter belongs to the port: it switches fullscreen, and the Enter of it
// never reaches the game, neither its make code (nor its repeats) nor its
// release. Alt's own bytes still do, as every other key's.
#pragma once

#include <array>

namespace vork {

enum class EnterKey { None, Main, Keypad };

enum class AltEnterVerdict {
    Game,    // the key's bytes go to the game as usual
    Toggle,  // switch fullscreen; the key's bytes are dropped
    Drop,    // a repeat or the release of an Enter the port took: dropped
};

class AltEnterFilter {
public:
    // `enter` says which Enter key the event is of (None for any other key);
    // `altHeld` whether an Alt key is down as it arrives.
    AltEnterVerdict judge(EnterKey enter, bool pressed, bool repeat, bool altHeld);
    // The window lost the keyboard: an Enter it took comes up elsewhere, so
    // the next press of it is the game's again.
    void forget() { taken_.fill(false); }

private:
    std::array<bool, 3> taken_{};  // by EnterKey: pressed as Alt+Enter and not yet released
};

}  // namespace vork
