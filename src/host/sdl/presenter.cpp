#include "host/sdl/presenter.h"

#include <SDL_opengl.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/picture_fit.h"
#include "host/sdl/window_icon.h"
#include "host/window_keeping.h"
#include "host/window_scale_note.h"

namespace vork::sdl {

SDL_Rect pictureRect(int windowWidth, int windowHeight) {
    const PictureRect r = vork::pictureRect(windowWidth, windowHeight);
    return SDL_Rect{r.x, r.y, r.width, r.height};
}

bool rendersInSoftware(const char* rendererName, const char* glRenderer) {
    if (rendererName != nullptr && SDL_strcasecmp(rendererName, "software") == 0) return true;
    if (glRenderer == nullptr) return false;
    std::string name(glRenderer);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // swrast calls itself "Software Rasterizer".
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.find(cpu) != std::string::npos) return true;
    }
    return false;
}

int fittingScale(int scale, const SDL_Rect& usable, bool framed) {
    // A window manager's frame and title bar go around the window: leave
    // room for them on every side.
    const int frameWidth = framed ? 16 : 0;
    const int frameHeight = framed ? 64 : 0;
    int fit = scale < 1 ? 1 : scale;
    while (fit > 1 && (int64_t{fit} * kScreenWidth + frameWidth > usable.w ||
                       int64_t{fit} * kWindowHeightPerScale + frameHeight > usable.h)) {
        --fit;
    }
    return fit;
}

bool Presenter::open(const WindowOptions& options) {
    close();
    const int scale = options.scale < 1 ? 1 : options.scale;
    // Hidden until it has its size, place and way of drawing: nobody sees a
    // window that is made again.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    placedDisplay_ = options.display < SDL_GetNumVideoDisplays() ? options.display : 0;
    window_ = SDL_CreateWindow("VORK", SDL_WINDOWPOS_CENTERED_DISPLAY(placedDisplay_),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(placedDisplay_), scale * kScreenWidth,
                               scale * kWindowHeightPerScale, flags);
    if (window_ == nullptr) return false;
    setWindowIcon(window_);
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kWindowHeightPerScale);

    // Sharp pixels: nearest-neighbour scaling for the texture made below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A window surface is plain memory handed to the window system, not a
    // texture of yet another renderer behind SDL's back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Where GL could only draw on the CPU, its driver is not even loaded.
    if (options.surfaceOnly || !xOffersDirectRendering(xLink(window_))) {
        onSurface_ = SDL_GetWindowSurface(window_) != nullptr;
        if (!onSurface_ && !openRenderer()) {
            close();
            return false;
        }
    } else {
        if (!openRenderer()) {
            close();
            return false;
        }
        if (softwareRenderer()) {
            // A software rasteriser has no retrace to wait for, and clearing
            // and filling the whole window with a textured quad on the CPU
            // costs many times what scaling the picture ourselves into the
            // window surface does. SDL allows no renderer on a window that
            // uses its surface. Where the rasteriser came with a GL driver,
            // its threads and memory stay until the display connection
            // closes: the caller starts video afresh and asks for the surface.
            foundSoftwareGl_ = usesGl();
            SDL_DestroyTexture(texture_);
            SDL_DestroyRenderer(renderer_);
            texture_ = nullptr;
            renderer_ = nullptr;
            vsync_ = false;
            if (foundSoftwareGl_) return true;
            onSurface_ = SDL_GetWindowSurface(window_) != nullptr;
            if (!onSurface_ && !openRenderer()) {
                close();
                return false;
            }
        }
    }

    // The X window as it is now (a GL renderer makes it again).
    x_ = xLink(window_);
    windowManager_ = x_.display == nullptr || xHasWindowManager(x_);
    placeWindow(options);
    SDL_ShowWindow(window_);
    if (options.fullscreen) setFullscreen(true);
    readRefreshRate();
    shown_.held = false;
    pending_ = true;
    changed_ = false;
    redraw_ = true;
    repaint_ = true;
    allowedAt_ = WallClock::time_point::min();
    return true;
}

// Whether some of `r` is on one of the displays: a window left on a display
// that has gone since is brought back to the middle of this one.
static bool onSomeDisplay(const WindowRect& r) {
    const SDL_Rect there{r.x, r.y, r.width, r.height};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_HasIntersection(&there, &bounds))
            return true;
    }
    return false;
}

void Presenter::placeWindow(const WindowOptions& options) {
    const int scale = options.scale < 1 ? 1 : options.scale;
    SDL_GetWindowPosition(window_, &placed_.x, &placed_.y);
    SDL_GetWindowSize(window_, &placed_.w, &placed_.h);
    windowed_ = placed_;
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &bounds) != 0 || bounds.w <= 0 ||
        bounds.h <= 0) {
        return;
    }
    const WindowRect usable{bounds.x, bounds.y, bounds.w, bounds.h};
    int w = 0;
    int h = 0;
    if (keptSizeFits(options.size, usable)) {
        w = options.size->width;
        h = options.size->height;
    } else {
        const int fit = fittingScale(scale, bounds, x_.display != nullptr && windowManager_);
        if (fit < scale) {
            note_ = scaleTooLargeNote(scale, scale * kScreenWidth, scale * kWindowHeightPerScale,
                                      bounds.w, bounds.h, fit);
        }
        w = fit * kScreenWidth;
        h = fit * kWindowHeightPerScale;
    }
    const WindowRect at = openingRect(options.position, usable, w, h, onSomeDisplay);
    placeAt(SDL_Rect{at.x, at.y, at.width, at.height});
}

void Presenter::placeAt(const SDL_Rect& at) {
    SDL_SetWindowSize(window_, at.w, at.h);
    SDL_SetWindowPosition(window_, at.x, at.y);
    placed_ = at;
    windowed_ = at;
}

SDL_Rect Presenter::windowedRect() const {
    if (window_ == nullptr || fullscreen()) return windowed_;
    SDL_Rect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
    // A window placed before it is shown has its frame's corner where it was
    // asked to be, the inside below the title bar: the corner is the frame's,
    // or a window kept and placed again would creep down by a title bar a run.
    int top = 0;
    int left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        r.x -= left;
        r.y -= top;
    }
    return r;
}

bool Presenter::usesGl() const {
    SDL_RendererInfo info;
    return renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0);
}

bool Presenter::openRenderer() {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    }
    if (texture_ == nullptr) return false;
    SDL_RendererInfo info;
    vsync_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

bool Presenter::softwareRenderer() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    const char* glRenderer = nullptr;
    // The GL renderers leave their context current on the window once made.
    if ((std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0) &&
        SDL_GL_GetCurrentWindow() == window_ && SDL_GL_GetCurrentContext() != nullptr) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString != nullptr)
            glRenderer = reinterpret_cast<const char*>(getString(GL_RENDERER));
    }
    return rendersInSoftware(info.name, glRenderer);
}

void Presenter::close() {
    if (xConnectionLost()) {
        // Nothing can be taken down over a connection that is gone (SDL
        // would wait for ever for the server to confirm): let it all go.
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        shadow_ = nullptr;
    }
    foundSoftwareGl_ = false;
    screenSized_ = false;
    windowManager_ = true;
    x_ = XLink{};
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    shadow_ = nullptr;
    onSurface_ = false;
    surfaceWidth_ = 0;
    surfaceHeight_ = 0;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    shown_.held = false;
}

void Presenter::attach(const uint8_t* page0, const uint8_t* palette) {
    page0_ = page0;
    palette_ = palette;
    shown_.held = false;
    pending_ = true;
}

void Presenter::presentIfDue(WallClock::time_point now) {
    if (!isOpen()) return;
    if (pending_) {
        // Look at once, even before a present is allowed: a picture that did
        // not change needs no later wake-up to find that out.
        changed_ =
            page0_ != nullptr && palette_ != nullptr && pictureDiffers(shown_, page0_, palette_);
        pending_ = false;
    }
    if (!(changed_ || redraw_) || now < allowedAt_) return;
    const bool changed = changed_;
    changed_ = false;
    if (changed) {
        // Only the rows that differ are scaled and handed to the window
        // system again.
        if (onSurface_) spans_ = rowsToDraw(shown_, page0_, palette_);
        holdPicture(shown_, page0_, palette_);
        if (!onSurface_) upload();
    }
    if (onSurface_) {
        drawOnSurface(changed);
    } else {
        draw();
    }
    // With vsync the present itself waits for the retrace; allowing the next
    // one a little before the next retrace keeps one present per refresh
    // without missing every other one. Without vsync a finished picture goes
    // out at once, one refresh after the last at the soonest.
    const WallClock::time_point after = WallClock::now();
    allowedAt_ = after + (vsync_ ? refresh_ * 3 / 4 : refresh_);
}

void Presenter::upload() {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
        shown_.held = false;  // the texture does not hold it: try again next time
        return;
    }
    // The texture is the picture's own size; the renderer enlarges it.
    static const ScaleMap kOneToOne = scaleMap(kScreenWidth, kScreenHeight);
    scalePicture(shown_.page.data(), rgbColourTable(shown_.palette.data(), 0xFF), kOneToOne, pixels,
                 pitch, 0, 0);
    SDL_UnlockTexture(texture_);
}

void Presenter::draw() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (shown_.held) {
        const SDL_Rect dst = pictureRect(w, h);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
    redraw_ = false;
}

void Presenter::drawOnSurface(bool changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;  // redraw_ stays set: try again next refresh
    const bool whole = repaint_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_;
    if (whole) {
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        pictureRect_ = pictureRect(surface->w, surface->h);
        if (map_.column.size() != static_cast<size_t>(pictureRect_.w) ||
            map_.row.size() != static_cast<size_t>(pictureRect_.h)) {
            map_ = scaleMap(pictureRect_.w, pictureRect_.h);
        }
        if (shadow_ != nullptr && (shadow_->w != pictureRect_.w || shadow_->h != pictureRect_.h)) {
            SDL_FreeSurface(shadow_);
            shadow_ = nullptr;
        }
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    if (whole) spans_.assign(1, RowSpan{0, kScreenHeight - 1});
    const bool drawPicture = shown_.held && (whole || changed) && pictureRect_.w > 0;
    rects_.clear();
    if (drawPicture) {
        // Scaling writes 32-bit pixels; any other surface gets them converted.
        SDL_Surface* target = surface;
        if (surface->format->BytesPerPixel != 4) {
            if (shadow_ == nullptr) {
                shadow_ = SDL_CreateRGBSurfaceWithFormat(0, pictureRect_.w, pictureRect_.h, 32,
                                                         SDL_PIXELFORMAT_RGB888);
            }
            target = shadow_;
        }
        if (target != nullptr && SDL_LockSurface(target) == 0) {
            const ColourTable colours = colourTable(shown_.palette.data(), target->format);
            const bool direct = target == surface;
            for (const RowSpan& span : spans_) {
                scalePicture(shown_.page.data(), colours, map_, target->pixels, target->pitch,
                             direct ? pictureRect_.x : 0, direct ? pictureRect_.y : 0, span.first,
                             span.last);
                const OutputRows rows = outputRows(map_, span);
                if (rows.end > rows.first) {
                    rects_.push_back(SDL_Rect{pictureRect_.x, pictureRect_.y + rows.first,
                                              pictureRect_.w, rows.end - rows.first});
                }
            }
            SDL_UnlockSurface(target);
            if (!direct) {
                SDL_Rect to = pictureRect_;
                SDL_BlitSurface(shadow_, nullptr, surface, &to);
            }
        }
    }
    if (whole || redraw_) {
        SDL_UpdateWindowSurface(window_);
    } else if (!rects_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
    repaint_ = false;
    redraw_ = false;
}

void Presenter::readRefreshRate() {
    SDL_DisplayMode mode;
    int hz = 60;
    if (window_ != nullptr && SDL_GetWindowDisplayMode(window_, &mode) == 0 &&
        mode.refresh_rate > 0) {
        hz = mode.refresh_rate;
    }
    refresh_ = Nanoseconds(1000000000 / hz);
}

void Presenter::handleWindowEvent(const SDL_WindowEvent& event) {
    if (!isOpen() || event.windowID != SDL_GetWindowID(window_)) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            readRefreshRate();
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            repaint_ = true;
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            redraw_ = true;
            break;
        default:
            break;
    }
}

void Presenter::invalidate() {
    shown_.held = false;
    pending_ = true;
    redraw_ = true;
    repaint_ = true;
}

void Presenter::toggleFullscreen() {
    if (window_ == nullptr) return;
    setFullscreen(!fullscreen());
}

bool Presenter::fullscreen() const {
    if (!windowManager_) return screenSized_;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Presenter::setFullscreen(bool on) {
    if (on && !fullscreen()) windowed_ = windowedRect();
    if (windowManager_) {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    } else if (on != screenSized_) {
        // Nobody acts on a fullscreen request without a window manager, but
        // SDL would take the window to be the screen's size all the same:
        // make it that size ourselves, and back again.
        if (on) {
            SDL_Rect screen;
            const int display = SDL_GetWindowDisplayIndex(window_);
            if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        } else {
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        screenSized_ = on;
    }
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    redraw_ = true;
    repaint_ = true;
}

}  // namespace vork::sdl
