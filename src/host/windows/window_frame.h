// The game's window itself: made sharp on scaled displays (per-monitor DPI
// aware, sized in the monitor's own pixels), and switched between a framed,
// resizable window and borderless fullscreen on the monitor it is on.
#pragma once

#include <windows.h>

namespace vork::windows {

// Asks Windows for per-monitor DPI awareness with whatever call this Windows
// has (the program's manifest asks for it too). Once per process.
void becomeDpiAware();

// The display's refresh rate for the monitor the window is on, in hertz.
int refreshRate(HWND window);

class WindowFrame {
public:
    // Makes and shows the window: a client area of scale x 320 x 240 pixels
    // at 96 dpi, more on a scaled monitor. Null when Windows makes none.
    HWND open(WNDPROC procedure, void* owner, bool fullscreen, int scale);
    void close();
    HWND handle() const { return window_; }
    bool isFullscreen() const { return fullscreen_; }
    void toggleFullscreen();
    // WM_DPICHANGED: the size Windows suggests for the new monitor.
    void moveToSuggested(const RECT& suggested);

private:
    void enterFullscreen();
    void leaveFullscreen();

    HWND window_ = nullptr;
    bool fullscreen_ = false;
    WINDOWPLACEMENT placement_ = {};
};

}  // namespace vork::windows
