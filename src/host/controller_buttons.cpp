/*
 * Maps controller buttons to their names and back through one shared table.
 */
#include "host/controller_buttons.h"

#include <array>

namespace vork {

namespace {

// Must keep PadButton's order, because the index is the enum value: "LB" at 4 is PadButton::LB.
constexpr std::array<std::string_view, 13> kNames = {
    "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LS", "RS", "LT", "RT", "Guide"};

}  // namespace

std::optional<PadButton> padButtonByName(std::string_view name) {
    for (size_t b = 0; b < kNames.size(); ++b)
        if (kNames[b] == name) return static_cast<PadButton>(b);
    return std::nullopt;
}

std::string_view padButtonName(PadButton button) { return kNames[static_cast<size_t>(button)]; }

}  // namespace vork
