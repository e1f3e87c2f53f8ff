/*
 * Reaches the X server behind an SDL window through Xlib functions fetched by name at run time.
 * xLink takes the display, window and socket from SDL, and the queries, the wait and the error
 * setup work on that link, falling back to a fixed answer or doing nothing when it is empty. The
 * error handlers set one shared flag, which stays set and which the queries and the wait check
 * before they call on the display. Built without X, the stubs at the end answer as for an empty
 * link.
 */
#include "host/sdl/x_window.h"

#include <SDL_syswm.h>

#include <atomic>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(__unix__)
#include <dlfcn.h>
#include <poll.h>
#include <time.h>
#define VORK_HAVE_X 1
#endif

namespace vork::sdl {

#ifdef VORK_HAVE_X

namespace {

// One flag for the whole process, since the handlers that set it know nothing of any XLink.
std::atomic<bool> lost{false};

// Xlib as SDL loaded it: looked up by name, never loaded here. Nothing is
// looked up before SDL has opened a display, so the library is there.
void* xSymbol(const char* name) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, but that handle
    // still counts as a reference, hence the dlclose below.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return nullptr;
    void* symbol = dlsym(library, name);
    dlclose(library);  // SDL's reference keeps it loaded
    return symbol;
}

// F has to match the Xlib prototype exactly, as nothing checks the cast. A missing function comes
// back as null, so callers test before calling.
template <typename F>
F xFunction(const char* name) {
    return reinterpret_cast<F>(xSymbol(name));
}

// The two that every wait calls, looked up once.
struct WaitFunctions {
    int (*eventsQueued)(Display*, int) = nullptr;
    int (*flush)(Display*) = nullptr;
};

// The first call must come after SDL has loaded Xlib: the pointers are kept for good, nulls
// included, and with a null xWait returns true at once instead of sleeping.
const WaitFunctions& waitFunctions() {
    static const WaitFunctions f{xFunction<int (*)(Display*, int)>("XEventsQueued"),
                                 xFunction<int (*)(Display*)>("XFlush")};
    return f;
}

int quietIoError(Display*) {
    lost.store(true);
    return 0;  // Xlib goes on to the exit handler below
}

void stayAfterIoError(Display*, void*) { lost.store(true); }

}  // namespace

XLink xLink(SDL_Window* window) {
    XLink link;
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with, so it
    // has to be filled in before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return link;
    }
    link.display = info.info.x11.display;
    link.window = info.info.x11.window;
    link.fd = ConnectionNumber(info.info.x11.display);
    return link;
}

bool xHasWindowManager(const XLink& link) {
    if (link.display == nullptr || lost.load()) return false;
    auto internAtom = xFunction<Atom (*)(Display*, const char*, Bool)>("XInternAtom");
    auto getProperty =
        xFunction<int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                          unsigned long*, unsigned long*, unsigned char**)>("XGetWindowProperty");
    auto xFree = xFunction<int (*)(void*)>("XFree");
    if (internAtom == nullptr || getProperty == nullptr || xFree == nullptr) return true;
    auto* display = static_cast<Display*>(link.display);
    // True means look up only: None shows that no client has ever made this atom on the server, so
    // no window manager can have set the property.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // The property names a child window that holds the same property: a
    // window manager that died leaves the first without the second.
    auto windowIn = [&](Window from, Window& out) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool ok = getProperty(display, from, check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &after, &data) == Success &&
                        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr;
        // Xlib hands over format-32 data as C longs, 8 bytes each on 64-bit Unix, so it is read as
        // a Window and not as a uint32_t.
        if (ok) out = *reinterpret_cast<Window*>(data);
        if (data != nullptr) xFree(data);
        return ok;
    };
    Window child = None;
    Window again = None;
    return windowIn(DefaultRootWindow(display), child) && windowIn(child, again) && again == child;
}

bool xOffersDirectRendering(const XLink& link) {
    auto queryExtension =
        xFunction<Bool (*)(Display*, const char*, int*, int*, int*)>("XQueryExtension");
    if (link.display == nullptr || queryExtension == nullptr || lost.load()) return true;
    auto* display = static_cast<Display*>(link.display);
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (queryExtension(display, name, &opcode, &event, &error)) return true;
    }
    return false;
}

bool xWait(const XLink& link, int extraFd, std::chrono::nanoseconds timeout) {
    const auto eventsQueued = waitFunctions().eventsQueued;
    const auto flush = waitFunctions().flush;
    auto* display = static_cast<Display*>(link.display);
    if (display == nullptr || eventsQueued == nullptr || flush == nullptr || lost.load()) {
        return true;
    }
    // Events that Xlib has already read are gone from the socket, so ppoll would not wake for
    // them.
    if (eventsQueued(display, QueuedAlready) > 0) return true;
    // Requests still in Xlib's buffer would otherwise sit out the sleep, and so would the events
    // they cause.
    flush(display);
    pollfd fds[2] = {{link.fd, POLLIN, 0}, {extraFd, POLLIN, 0}};
    const nfds_t count = extraFd >= 0 ? 2 : 1;
    // ppoll rejects a negative time, so an overdue timeout becomes 0, a look without sleep.
    // 1500000000 ns splits into 1 s and 500000000 ns.
    const auto ns = timeout.count() > 0 ? timeout.count() : 0;
    const timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    return ppoll(fds, count, &ts, nullptr) != 0;  // a signal (-1) counts as something to look at
}

void xSurviveLostConnection(const XLink& link) {
    auto setIoError = xFunction<XIOErrorHandler (*)(XIOErrorHandler)>("XSetIOErrorHandler");
    // Xlib 1.7 and later: an exit handler that returns lets the program go on.
    auto setIoExit =
        xFunction<void (*)(Display*, XIOErrorExitHandler, void*)>("XSetIOErrorExitHandler");
    // Both or neither: with the first handler alone, Xlib would still end the program once it
    // returned. The first applies to all of Xlib, the second only to this display, so another
    // display needs its own call.
    if (link.display == nullptr || setIoError == nullptr || setIoExit == nullptr) return;
    setIoError(&quietIoError);
    setIoExit(static_cast<Display*>(link.display), &stayAfterIoError, nullptr);
}

bool xConnectionLost() { return lost.load(); }

#else

XLink xLink(SDL_Window*) { return XLink{}; }
bool xHasWindowManager(const XLink&) { return false; }
bool xOffersDirectRendering(const XLink&) { return true; }
bool xWait(const XLink&, int, std::chrono::nanoseconds) { return true; }
void xSurviveLostConnection(const XLink&) {}
bool xConnectionLost() { return false; }

#endif

}  // namespace vork::sdl
