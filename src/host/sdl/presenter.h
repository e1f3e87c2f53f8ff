// The window: page 0 seen through the palette, drawn 4:3 in the middle of the
// window with black bars, at most once per display refresh.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "host/picture_change.h"
#include "host/picture_scale.h"
#include "host/sdl/surface_picture.h"
#include "host/sdl/tick_clock.h"
#include "host/sdl/x_window.h"
#include "host/settings.h"

namespace vork::sdl {

// The largest scale up to `scale` (at least 1) whose window fits `usable`,
// with room for a window manager's frame when `framed`.
int fittingScale(int scale, const SDL_Rect& usable, bool framed);

struct WindowOptions {
    bool fullscreen = false;
    int scale = 3;
    // The player's window from the last run; the scale's and the middle of
    // the screen where none is given, or the size does not fit the screen.
    std::optional<WindowSize> size;
    std::optional<WindowPosition> position;
    int display = 0;
    // Draw into the window surface without trying a renderer first.
    bool surfaceOnly = false;
};

// Where the 320 x 200 picture goes in a window of the given size in pixels:
// the largest centred 4:3 rectangle.
SDL_Rect pictureRect(int windowWidth, int windowHeight);

// Whether a renderer draws on the CPU: SDL's own "software" renderer, or an
// OpenGL one whose GL_RENDERER string (null when not known) names Mesa's
// llvmpipe, softpipe or swrast.
bool rendersInSoftware(const char* rendererName, const char* glRenderer);

class Presenter {
public:
    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter() { close(); }

    // Video must be initialised. False when no window or renderer can be
    // made. A scale too large for the screen is made smaller, and said so.
    bool open(const WindowOptions& options);
    // open() found that the GL renderer draws on the CPU: its driver stays
    // loaded with the display connection, so the caller closes this, starts
    // video afresh and opens again with surfaceOnly.
    bool foundSoftwareGl() const { return foundSoftwareGl_; }
    const XLink& x() const { return x_; }
    // What open() has to tell the player (a scale made smaller), once.
    std::string takeNote() { return std::exchange(note_, std::string()); }
    void close();
    bool isOpen() const {
        return window_ != nullptr && (renderer_ != nullptr || onSurface_) && !foundSoftwareGl_;
    }
    // True when the picture is drawn by us into the window surface rather
    // than by a renderer.
    bool drawsOnSurface() const { return onSurface_; }

    void attach(const uint8_t* page0, const uint8_t* palette);

    // The game has run since the last look: page 0 or the palette may have
    // changed. Nothing else changes them, so between two of these calls
    // there is nothing new to show.
    void noteGameRan() { pending_ = true; }
    // Looks whether the picture changed since the game last ran, and presents
    // when it did (or the window needs drawing) and a refresh has gone by
    // since the last present.
    void presentIfDue(WallClock::time_point now);
    // When presentIfDue() has something to do next: the moment the next
    // present is allowed if one is wanted, else time_point::max().
    WallClock::time_point nextPresentCheck() const {
        return isOpen() && (pending_ || changed_ || redraw_) ? allowedAt_
                                                             : WallClock::time_point::max();
    }

    void handleWindowEvent(const SDL_WindowEvent& event);
    // The renderer lost its textures (a device reset): upload again.
    void invalidate();
    void toggleFullscreen();
    bool fullscreen() const;
    // Where open() put the window, and on which display.
    const SDL_Rect& placed() const { return placed_; }
    int placedDisplay() const { return placedDisplay_; }
    // The window as it is when not fullscreen, or as it was before it went.
    SDL_Rect windowedRect() const;
    int displayIndex() const {
        return window_ == nullptr ? -1 : SDL_GetWindowDisplayIndex(window_);
    }

private:
    void setFullscreen(bool on);
    void placeWindow(const WindowOptions& options);
    void placeAt(const SDL_Rect& at);
    bool usesGl() const;
    bool openRenderer();
    bool softwareRenderer() const;
    void upload();
    void draw();
    void drawOnSurface(bool changed);
    void readRefreshRate();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool vsync_ = false;
    bool foundSoftwareGl_ = false;
    std::string note_;
    XLink x_;
    bool windowManager_ = true;
    bool screenSized_ = false;       // without a window manager: our own fullscreen
    SDL_Rect windowed_{0, 0, 0, 0};  // the window fullscreen came from
    SDL_Rect placed_{0, 0, 0, 0};
    int placedDisplay_ = 0;

    // The window surface path, for renderers that draw on the CPU anyway.
    bool onSurface_ = false;
    bool repaint_ = true;  // bars and picture both, as after a size change
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    SDL_Rect pictureRect_{0, 0, 0, 0};
    ScaleMap map_;
    SDL_Surface* shadow_ = nullptr;  // 32-bit stand-in when the surface is not
    std::vector<RowSpan> spans_;     // picture rows to draw at the next present
    std::vector<SDL_Rect> rects_;    // and where they go in the window

    const uint8_t* page0_ = nullptr;
    const uint8_t* palette_ = nullptr;
    // What the window (or the texture) holds, to skip the drawing while
    // nothing changes.
    ShownPicture shown_;
    bool pending_ = true;   // the game ran: the picture may differ from what is shown
    bool changed_ = false;  // it does, and waits for the next allowed present
    bool redraw_ = true;    // the window needs drawing even if it does not

    Nanoseconds refresh_ = Nanoseconds(1000000000 / 60);
    WallClock::time_point allowedAt_ = WallClock::time_point::min();
};

}  // namespace vork::sdl
