// The little the window needs of X itself, which SDL does not give: whether
// a window manager runs (without one, fullscreen is a window the size of the
// screen), waiting on the X connection in one sleep, and surviving the loss
// of the connection (Xlib's own answer is a line on standard error and
// exit(1)). Xlib's functions are looked up in the copy SDL loaded; nothing
// here is linked against X, and off X every answer is "no".
#pragma once

#include <SDL.h>

#include <chrono>

namespace vork::sdl {

struct XLink {
    void* display = nullptr;  // null when the window is not on X
    unsigned long window = 0;
    int fd = -1;  // the connection's socket
};

XLink xLink(SDL_Window* window);

// A window manager announces itself on the root window (_NET_SUPPORTING_WM_CHECK).
bool xHasWindowManager(const XLink& link);

// Whether the X server offers a way for GL to reach a GPU: DRI3, DRI2 (Mesa's
// drivers) or NV-GLX (NVIDIA's). Without any, GL on it renders on the CPU.
// True off X and whenever it cannot tell.
bool xOffersDirectRendering(const XLink& link);

// Sends what Xlib holds back and sleeps until the connection has something to
// read, `extraFd` (if >= 0) is readable, a signal arrives, or `timeout` has
// gone by. False when it slept the whole time with nothing to read; at once
// true when Xlib has read events already that SDL has not taken yet.
bool xWait(const XLink& link, int extraFd, std::chrono::nanoseconds timeout);

// From now on a broken connection to the window's display marks itself lost
// instead of ending the program; Xlib calls after it do nothing.
void xSurviveLostConnection(const XLink& link);
bool xConnectionLost();

}  // namespace vork::sdl
