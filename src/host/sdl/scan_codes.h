// Physical keys as the PC AT keyboard reports them in scan code set 1.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <vector>

namespace vork::sdl {

struct Set1Key {
    uint8_t make = 0;       // make code; the break code is make + 80h
    bool extended = false;  // a grey key: E0 comes before each code
};

// The set-1 key for a physical key, or a key with make 0 for keys the PC
// keyboard does not have (or that send more than one code, like Pause).
Set1Key set1Key(SDL_Scancode scancode);

// Appends the bytes the keyboard sends when the key goes down (also on each
// typematic repeat) or comes up. Nothing for a key without a code.
void appendKeyBytes(Set1Key key, bool pressed, std::vector<uint8_t>& bytes);

}  // namespace vork::sdl
