// The game's window itself: made sharp on scaled displays (per-monitor DPI
// aware, sized in the monitor's own pixels), and switched between a framed,
// resizable window and borderless fullscreen on the monitor it is on.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "host/settings.h"
#include "host/window_keeping.h"

namespace vork::windows {

// Asks Windows for per-monitor DPI awareness with whatever call this Windows
// has (the program's manifest asks for it too). Once per process.
void becomeDpiAware();

// The display's refresh rate for the monitor the window is on, in hertz.
int refreshRate(HWND window);

// The client area of a window of `scale` at `dpi`: scale x 320 x 240 at 96
// dpi, more on a scaled display.
SIZE clientSize(int scale, UINT dpi);
// The largest scale up to `scale` (at least 1) whose framed window, at
// `dpi`, fits `usable`.
int fittingScale(int scale, SIZE usable, UINT dpi);

struct FrameOptions {
    bool fullscreen = false;
    int scale = 3;
    // The player's window from the last run: its client area's size, its
    // frame's corner and the monitor (0 the primary one). The scale's size in
    // the middle of the monitor's work area where none is given, or the size
    // does not fit there.
    std::optional<WindowSize> size;
    std::optional<WindowPosition> position;
    int display = 0;
};

class WindowFrame {
public:
    // Makes and shows the window: the kept size and place, else a client
    // area of scale x 320 x 240 pixels at 96 dpi, more on a scaled monitor,
    // made smaller (and said so) when it would not fit the work area. Null
    // when Windows makes none.
    HWND open(WNDPROC procedure, void* owner, const FrameOptions& options);
    // What open() has to tell the player (a scale made smaller), once.
    std::string takeNote() { return std::exchange(note_, std::string()); }
    void close();
    HWND handle() const { return window_; }
    bool isFullscreen() const { return fullscreen_; }
    void toggleFullscreen();
    // WM_DPICHANGED: the size Windows suggests for the new monitor.
    void moveToSuggested(const RECT& suggested);
    // Where open() put the window (its frame's corner, its client area's
    // size), and on which monitor.
    const WindowRect& placed() const { return placed_; }
    int placedDisplay() const { return placedDisplay_; }
    // The same of the framed window now (the one fullscreen left, while it
    // lasts); placed() while it is minimised or maximised.
    WindowRect windowedRect() const;
    // The monitor the window is on now, 0 the primary one.
    int displayIndex() const;

private:
    void enterFullscreen();
    void leaveFullscreen();

    HWND window_ = nullptr;
    bool fullscreen_ = false;
    WINDOWPLACEMENT placement_ = {};
    WindowRect placed_;
    WindowRect windowed_;  // the framed window's, as fullscreen began
    int placedDisplay_ = 0;
    std::string note_;
};

}  // namespace vork::windows
