// Where a window a player placed in an earlier run opens again, and what of
// it is kept as it closes: the one rule every desktop back end follows.
#pragma once

#include <functional>
#include <optional>

#include "host/settings.h"

namespace vork {

// A window's outer corner and its size, in the display's pixels.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Whether the kept size fits the display's work area `usable`: if not, the
// window opens at the scale's size, made to fit.
bool keptSizeFits(const std::optional<WindowSize>& size, const WindowRect& usable);

// Where a window of width x height opens: in the middle of `usable`, or at
// the kept position when `onSomeDisplay` finds some of it on a display (a
// display that has gone since leaves it in the middle).
WindowRect openingRect(const std::optional<WindowPosition>& position, const WindowRect& usable,
                       int width, int height,
                       const std::function<bool(const WindowRect&)>& onSomeDisplay);

// The window's settings as it closes: `opened` (what the run started with)
// with what the player changed since the window was placed at `placed` on
// display `placedDisplay`: its size when it is a window's size, its place,
// the display it is on now, and fullscreen or not.
Settings closingWindowSettings(const Settings& opened, bool fullscreen, const WindowRect& placed,
                               const WindowRect& now, int placedDisplay, int display);

}  // namespace vork
