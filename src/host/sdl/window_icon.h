// The window's icon and the name the desktop knows the window by, so that it
// matches the installed menu entry (vork.desktop, StartupWMClass=vork).
#pragma once

#include <SDL.h>

namespace vork::sdl {

// The icon's pixels, red, green, blue, alpha, row by row: drawn by the
// picture generator at build time into a source file of the build tree.
extern const int kWindowIconSize;
extern const unsigned char kWindowIconRgba[];

// The window class (X11) and application id (Wayland): set before video
// starts.
void nameWindowClass();

// Gives the window the game's icon.
void setWindowIcon(SDL_Window* window);

}  // namespace vork::sdl
