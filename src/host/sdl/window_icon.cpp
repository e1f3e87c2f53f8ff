#include "host/sdl/window_icon.h"

#include <cstdlib>

namespace vork::sdl {

void nameWindowClass() {
    // SDL 2 reads these from the environment when it makes the window, and
    // otherwise names it after the program's file. One the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", "vork", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "vork", 0);
}

void setWindowIcon(SDL_Window* window) {
    if (window == nullptr) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
        kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace vork::sdl
