// The controller buttons a player may make the game's two joystick buttons,
// by the names the settings file gives them, the same on every back end.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vork {

// A game controller's buttons, in the order a plain joystick (one with no
// controller layout known) numbers its buttons: A is its button 1, B its
// button 2, and so on to Guide, its button 13.
enum class PadButton : uint8_t { A, B, X, Y, LB, RB, Back, Start, LS, RS, LT, RT, Guide };

// "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LS", "RS" (the sticks
// pressed in), "LT", "RT" (the triggers), "Guide"; exactly so spelt.
std::optional<PadButton> padButtonByName(std::string_view name);
std::string_view padButtonName(PadButton button);

// The button's index, from 0, on a plain joystick.
constexpr int plainJoystickButton(PadButton button) { return static_cast<int>(button); }

// A trigger counts as a button held once it is pulled more than half way.
constexpr bool triggerHeld(int32_t pull, int32_t full) { return pull > full / 2; }

// The game's joystick buttons (bit 0 the first, bit 1 the second) from the
// controller's, with `held` telling whether a controller button is down.
template <typename Held>
uint8_t gameButtons(PadButton first, PadButton second, Held held) {
    return static_cast<uint8_t>((held(first) ? 1 : 0) | (held(second) ? 2 : 0));
}

}  // namespace vork
