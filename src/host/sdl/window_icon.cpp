#include "host/sdl/window_icon.h"

namespace vork::sdl {

void nameWindowClass() {
    // What the desktop file's StartupWMClass and its own name say.
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "vork");
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "vork");
    SDL_SetHint("SDL_APP_NAME", "VORK");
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
