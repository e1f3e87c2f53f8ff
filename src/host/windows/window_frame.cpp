/*
 * Creates the game's window, sizes it for the DPI and the monitor's work area, and switches it
 * between framed and fullscreen. In open() the monitor list gives the work area, the kept size or
 * fittingScale() the client area, and openingRect() the corner. Entering fullscreen saves the
 * placement and the framed rectangle, and leaving it restores the placement; fullscreen_ tells the
 * other methods which state holds.
 */
#include "host/windows/window_frame.h"

#include <algorithm>
#include <vector>

#include "host/host.h"
#include "host/picture_fit.h"
#include "host/window_scale_note.h"

namespace vork::windows {

namespace {

constexpr wchar_t kClassName[] = L"VorkWindow";
constexpr DWORD kFramedStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFullscreenStyle = WS_POPUP;
constexpr int kIconResource = 1;

// Null when this Windows lacks the function: the lookup by name lets the program start there,
// where a direct import would stop it from loading.
template <typename F>
F user32Function(const char* name) {
    return reinterpret_cast<F>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT dpiOf(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpi = user32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpi != nullptr && window != nullptr) return getDpi(window);
    // A null window, as open() passes, also comes this way: the screen's own DPI is used, or 96
    // (100 percent) if that can't be read.
    UINT dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

// The outer size of a window whose client area is width x height.
SIZE outerSize(int width, int height, DWORD style, UINT dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = user32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    RECT r = {0, 0, width, height};
    if (adjustForDpi == nullptr || !adjustForDpi(&r, style, FALSE, 0, dpi))
        AdjustWindowRectEx(&r, style, FALSE, 0);
    // Left and top come back negative: with 8-pixel borders, a client 960 wide gives -8 to 968, so
    // 976 outside.
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The class is registered once per process, so the procedure of the first successful call serves
// later windows too; after a failure the next call tries again.
bool registerClass(WNDPROC procedure) {
    static bool registered = false;
    if (registered) return true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    if (wc.hIcon == nullptr) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hbrBackground = nullptr;  // the presenter paints every pixel
    wc.lpszClassName = kClassName;
    registered = RegisterClassExW(&wc) != 0;
    return registered;
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
    return TRUE;
}

// The monitors, the primary one first (as display 0).
std::vector<HMONITOR> monitors() {
    std::vector<HMONITOR> all;
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&all));
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    const auto at = std::find(all.begin(), all.end(), primary);
    // Moves the primary one to the front and keeps the others in order: A, B, P, C becomes P, A,
    // B, C.
    if (at != all.end()) std::rotate(all.begin(), at, at + 1);
    // open() may take element 0 without a check, so the list must not be empty.
    if (all.empty()) all.push_back(primary);
    return all;
}

bool onSomeMonitor(const WindowRect& r) {
    const RECT there = {r.x, r.y, r.x + r.width, r.y + r.height};
    return MonitorFromRect(&there, MONITOR_DEFAULTTONULL) != nullptr;
}

// The corner is the outer frame's, in screen coordinates, but the size is the client area's, the
// same pair FrameOptions takes.
WindowRect liveRect(HWND window) {
    RECT outer = {};
    RECT client = {};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    return WindowRect{outer.left, outer.top, client.right - client.left,
                      client.bottom - client.top};
}

}  // namespace

// Tries the newest call first and stops at the first that succeeds.
void becomeDpiAware() {
    using ContextFn = BOOL(WINAPI*)(HANDLE);
    using AwareFn = BOOL(WINAPI*)();
    if (const auto context = user32Function<ContextFn>("SetProcessDpiAwarenessContext")) {
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, then plain per-monitor.
        if (context(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) return;
        if (context(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-3)))) return;
    }
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        using ProcessFn = HRESULT(WINAPI*)(int);
        const auto process = reinterpret_cast<ProcessFn>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
        const bool done = process != nullptr && SUCCEEDED(process(2));  // per monitor
        FreeLibrary(shcore);
        if (done) return;
    }
    if (const auto aware = user32Function<AwareFn>("SetProcessDPIAware")) aware();
}

int refreshRate(HWND window) {
    MONITORINFOEXW monitor = {};
    // The size of the larger structure tells GetMonitorInfoW to fill in szDevice, which
    // EnumDisplaySettingsW needs.
    monitor.cbSize = sizeof monitor;
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) &&
        EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode) &&
        mode.dmDisplayFrequency > 1) {
        return static_cast<int>(mode.dmDisplayFrequency);
    }
    return 60;  // 0 and 1 mean "the hardware's default"
}

// Scale 3 at 144 dpi: 960 x 720 times 144 / 96 is 1440 x 1080.
SIZE clientSize(int scale, UINT dpi) {
    return SIZE{MulDiv(scale * kScreenWidth, static_cast<int>(dpi), 96),
                MulDiv(scale * kWindowHeightPerScale, static_cast<int>(dpi), 96)};
}

int fittingScale(int scale, SIZE usable, UINT dpi) {
    int fit = scale < 1 ? 1 : scale;
    // Scale 1 is returned without a test, so the result may still be larger than `usable`.
    for (; fit > 1; --fit) {
        const SIZE client = clientSize(fit, dpi);
        const SIZE outer = outerSize(client.cx, client.cy, kFramedStyle, dpi);
        if (outer.cx <= usable.cx && outer.cy <= usable.cy) break;
    }
    return fit;
}

HWND WindowFrame::open(WNDPROC procedure, void* owner, const FrameOptions& options) {
    close();
    if (!registerClass(procedure)) return nullptr;
    const int scale = options.scale < 1 ? 1 : options.scale;
    // The size at the primary monitor's scaling, the largest scale up to the
    // one asked for whose window fits the monitor's work area, centred there;
    // WM_DPICHANGED fixes it up when the window opens on another monitor.
    const UINT dpi = dpiOf(nullptr);
    const std::vector<HMONITOR> all = monitors();
    // A display number beyond the monitors attached now falls back to the primary one.
    placedDisplay_ = options.display < static_cast<int>(all.size()) ? options.display : 0;
    RECT work = {0, 0, 0, 0};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(all[static_cast<size_t>(placedDisplay_)], &monitor)) work = monitor.rcWork;
    const WindowRect usable{work.left, work.top, work.right - work.left, work.bottom - work.top};
    // `work` stays empty when the monitor can't be read; then no fit is tested and Windows chooses
    // the place.
    const bool known = usable.width > 0 && usable.height > 0;
    SIZE client = {};
    if (known && keptSizeFits(options.size, usable)) {
        client = SIZE{options.size->width, options.size->height};
    } else {
        const int fit = known ? fittingScale(scale, SIZE{usable.width, usable.height}, dpi) : scale;
        if (fit < scale) {
            const SIZE asked = clientSize(scale, dpi);
            note_ = scaleTooLargeNote(scale, asked.cx, asked.cy, usable.width, usable.height, fit);
        }
        client = clientSize(fit, dpi);
    }
    const SIZE outer = outerSize(client.cx, client.cy, kFramedStyle, dpi);
    const WindowRect at =
        openingRect(options.position, usable, std::min(outer.cx, LONG{usable.width}),
                    std::min(outer.cy, LONG{usable.height}), onSomeMonitor);
    const int x = known ? at.x : CW_USEDEFAULT;
    const int y = known ? at.y : CW_USEDEFAULT;
    // `owner` reaches the procedure as lpCreateParams of the creation messages. window_ is set
    // only after the call returns, so handle() is still null while those messages are handled.
    window_ = CreateWindowExW(0, kClassName, L"VORK", kFramedStyle, x, y, outer.cx, outer.cy,
                              nullptr, nullptr, GetModuleHandleW(nullptr), owner);
    if (window_ == nullptr) return nullptr;
    fullscreen_ = false;
    placement_ = WINDOWPLACEMENT{};
    placement_.length = sizeof placement_;
    // Read back from the window, since Windows may have chosen its place. This must come before
    // enterFullscreen(), or placed_ would hold the monitor's rectangle instead of the framed
    // window's.
    placed_ = liveRect(window_);
    windowed_ = placed_;
    if (options.fullscreen) enterFullscreen();
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    return window_;
}

void WindowFrame::close() {
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = nullptr;
    fullscreen_ = false;
}

void WindowFrame::toggleFullscreen() {
    if (window_ == nullptr) return;
    if (fullscreen_) {
        leaveFullscreen();
    } else {
        enterFullscreen();
    }
}

void WindowFrame::enterFullscreen() {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    GetWindowPlacement(window_, &placement_);
    // Taken while fullscreen_ is still false and the frame still on; from then on windowedRect()
    // hands back this saved value.
    windowed_ = windowedRect();
    // SetWindowLongW replaces the whole style, so the visible bit is carried over: set when
    // toggled on screen, clear when open() comes here before ShowWindow().
    const DWORD visible = GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE;
    SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(kFullscreenStyle | visible));
    const RECT& r = monitor.rcMonitor;
    SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    fullscreen_ = true;
}

void WindowFrame::leaveFullscreen() {
    const DWORD visible = GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE;
    SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(kFramedStyle | visible));
    // Brings back the size, the place and a maximised state. fullscreen_ stays true until the end,
    // so a moveToSuggested() called meanwhile changes nothing.
    SetWindowPlacement(window_, &placement_);
    // Moves and sizes nothing: SWP_FRAMECHANGED makes Windows work out the frame again for the new
    // style.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    fullscreen_ = false;
}

void WindowFrame::moveToSuggested(const RECT& r) {
    if (window_ == nullptr || fullscreen_) return;
    SetWindowPos(window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowRect WindowFrame::windowedRect() const {
    if (window_ == nullptr || fullscreen_) return windowed_;
    // The live rectangle of a minimised or maximised window is not its normal framed one, so the
    // one from open() stands in.
    if (IsIconic(window_) || IsZoomed(window_)) return placed_;
    return liveRect(window_);
}

int WindowFrame::displayIndex() const {
    if (window_ == nullptr) return placedDisplay_;
    const std::vector<HMONITOR> all = monitors();
    const auto at =
        std::find(all.begin(), all.end(), MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST));
    return at == all.end() ? placedDisplay_ : static_cast<int>(at - all.begin());
}

}  // namespace vork::windows
