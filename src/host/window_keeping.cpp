/*
 * Restores and records a desktop window's placement: the kept size is checked, an opening
 * rectangle chosen, and at closing only what differs from the placed rectangle replaces the
 * settings the run started with.
 */
#include "host/window_keeping.h"

#include <cstdint>

#include "host/host.h"
#include "host/picture_fit.h"

namespace vork {

bool keptSizeFits(const std::optional<WindowSize>& size, const WindowRect& usable) {
    return size && size->width <= usable.width && size->height <= usable.height;
}

WindowRect openingRect(const std::optional<WindowPosition>& position, const WindowRect& usable,
                       int width, int height,
                       const std::function<bool(const WindowRect&)>& onSomeDisplay) {
    // Centred by halving the spare room: 960 x 720 in a 1920 x 1040 area at 0, 0 opens at 480,
    // 160.
    WindowRect at{usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2,
                  width, height};
    if (position) {
        const WindowRect there{position->x, position->y, width, height};
        if (onSomeDisplay(there)) at = there;
    }
    return at;
}

Settings closingWindowSettings(const Settings& opened, bool fullscreen, const WindowRect& placed,
                               const WindowRect& now, int placedDisplay, int display) {
    Settings window = opened;
    window.fullscreen = fullscreen;
    // One changed dimension stores both. A size too small for a window or beyond 16 bits leaves
    // the opened size, so the casts below cannot truncate.
    if ((now.width != placed.width || now.height != placed.height) && now.width >= kScreenWidth &&
        now.height >= kWindowHeightPerScale && now.width <= UINT16_MAX && now.height <= UINT16_MAX)
        window.windowSize =
            WindowSize{static_cast<uint16_t>(now.width), static_cast<uint16_t>(now.height)};
    if (now.x != placed.x || now.y != placed.y)
        window.windowPosition = WindowPosition{now.x, now.y};
    if (display >= 0 && display != placedDisplay && display <= UINT8_MAX)
        window.display = static_cast<uint8_t>(display);
    return window;
}

}  // namespace vork
