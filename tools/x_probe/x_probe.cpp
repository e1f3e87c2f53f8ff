// Looks at a real X window the way a player does: what its pixels show and
// how soon a key press changes them. Used by the window tests and by the
// key-to-picture benchmark.
//
//   x_probe box WINDOW            window size and the box of its non-black pixels
//   x_probe look WINDOW X Y W H   mean colour of a rectangle of the window
//   x_probe entry WINDOW          the title menu entry (0 to 3) beside the pointer
//   x_probe shows WINDOW PCX      whether the window shows the picture of this
//                                 PCX file, every pixel (exit 0), or not (exit
//                                 1); prints how many pixels differ
//   x_probe menu WINDOW PCX       whether the window shows the title menu: the
//                                 title picture of this PCX file with the
//                                 pointer beside one entry, which it prints
//                                 (exit 0); exit 1 on any other picture
//   x_probe plain WINDOW X Y W H  whether a rectangle of the picture (in the
//                                 game's 320 x 200 pixels) is all one colour
//   x_probe share WINDOW PCX      the share of the window's picture (0 to 1)
//                                 that shows that picture file, as the game
//                                 shows it: which screen is up
//   x_probe still WINDOW S X Y W H
//                                 watches a rectangle of the game's 320 x 200
//                                 picture for S seconds and prints the longest
//                                 time in ms it stayed the same: whether the
//                                 round's frames run
//   x_probe latency WINDOW N [X Y W H]
//                                 N key presses (keypad 2 and 8 in turn), each
//                                 timed from the press to the first change of
//                                 the window's pixels (or of the rectangle);
//                                 one line per press in ms
//
// WINDOW is an X window id (decimal or 0x hex), as xdotool prints it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/picture_fit.h"
#include "host/vga_colour.h"
#include "tools/pcx_decoder.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Grab {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
};

bool grab(Display* dpy, Window window, Grab& out) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(dpy, window, &attributes) == 0) return false;
    XImage* image = XGetImage(dpy, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    out.width = attributes.width;
    out.height = attributes.height;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // A 24-bit screen's pixels are read straight from the image's rows;
    // XGetPixel, for any other, is slow for a whole window.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF;
    for (int y = 0; y < out.height; ++y) {
        uint32_t* row = &out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width)];
        if (direct) {
            const auto* b = reinterpret_cast<const unsigned char*>(image->data) +
                            static_cast<size_t>(y) * static_cast<size_t>(image->bytes_per_line);
            for (int x = 0; x < out.width; ++x, b += 4)
                row[x] = uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16);
            continue;
        }
        for (int x = 0; x < out.width; ++x)
            row[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return true;
}

// A pixel counts as black up to this much of each component: the bars.
bool nearBlack(uint32_t p) {
    return ((p >> 16) & 0xFF) < 8 && ((p >> 8) & 0xFF) < 8 && (p & 0xFF) < 8;
}

constexpr int kPictureWidth = vork::kScreenWidth;
constexpr int kPictureHeight = vork::kScreenHeight;

// The game's picture as the window shows it: the colour under the centre of
// each of its 320 x 200 pixels, in the largest centred 4:3 rectangle.
struct Picture {
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row-major
    uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * kPictureWidth + static_cast<size_t>(x)];
    }
};

bool shownPicture(Display* dpy, Window window, Picture& out) {
    Grab g;
    if (!grab(dpy, window, g) || g.width <= 0 || g.height <= 0) return false;
    const vork::PictureRect r = vork::pictureRect(g.width, g.height);
    out.pixels.assign(static_cast<size_t>(kPictureWidth) * kPictureHeight, 0);
    for (int y = 0; y < kPictureHeight; ++y) {
        const int wy = r.y + vork::sourceIndex(y, kPictureHeight, r.height);
        for (int x = 0; x < kPictureWidth; ++x) {
            const int wx = r.x + vork::sourceIndex(x, kPictureWidth, r.width);
            out.pixels[static_cast<size_t>(y) * kPictureWidth + static_cast<size_t>(x)] =
                g.pixels[static_cast<size_t>(wy) * static_cast<size_t>(g.width) +
                         static_cast<size_t>(wx)];
        }
    }
    return true;
}

// A PCX picture as the game shows it: its palette cut to the VGA's six bits
// a component, each widened back to eight as the screen shows it.
bool filePicture(const char* path, Picture& out) {
    const vork::tools::PcxImage image = vork::tools::decodePcx(vork::tools::readFileBytes(path));
    if (!image.ok || !image.hasPalette || image.width != kPictureWidth ||
        image.height != kPictureHeight) {
        std::fprintf(stderr, "x_probe: %s is not a 320 x 200 picture with a palette\n", path);
        return false;
    }
    out.pixels.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t rgb = 0;
        for (size_t c = 0; c < 3; ++c) {
            const uint8_t byte = image.palette[size_t{image.pixels[i]} * 3 + c];
            rgb = rgb << 8 | vork::expandComponent(static_cast<uint8_t>(byte >> 2));
        }
        out.pixels[i] = rgb;
    }
    return true;
}

int shows(Display* dpy, Window window, const char* path) {
    Picture want;
    Picture seen;
    if (!filePicture(path, want) || !shownPicture(dpy, window, seen)) return 2;
    size_t differ = 0;
    for (size_t i = 0; i < want.pixels.size(); ++i) differ += want.pixels[i] != seen.pixels[i];
    std::printf("%zu\n", differ);
    return differ == 0 ? 0 : 1;
}

// The title menu's pointer cells: entry e's pointer covers columns 113 to
// 119 and rows 158 + 9e to 166 + 9e of the picture.
constexpr int kPointerLeft = 113;
constexpr int kPointerWidth = 7;
constexpr int kPointerTop = 158;
constexpr int kPointerHeight = 9;
constexpr int kEntryStep = 9;
constexpr int kEntries = 4;

int menu(Display* dpy, Window window, const char* titlePath) {
    Picture title;
    Picture seen;
    if (!filePicture(titlePath, title) || !shownPicture(dpy, window, seen)) return 2;
    // Every pixel that is not the title picture's must be the pointer's, and
    // all of them beside one entry.
    int entry = -1;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            if (seen.at(x, y) == title.at(x, y)) continue;
            const int e = (y - kPointerTop) / kEntryStep;
            const bool inCell = x >= kPointerLeft && x < kPointerLeft + kPointerWidth &&
                                y >= kPointerTop && e < kEntries &&
                                y < kPointerTop + e * kEntryStep + kPointerHeight;
            if (!inCell || (entry >= 0 && e != entry)) {
                std::puts("none");
                return 1;
            }
            entry = e;
        }
    }
    if (entry < 0) {
        std::puts("none");  // the title alone: the menu has not drawn its pointer
        return 1;
    }
    std::printf("%d\n", entry);
    return 0;
}

int plain(Display* dpy, Window window, int x, int y, int w, int h) {
    Picture seen;
    if (!shownPicture(dpy, window, seen)) return 2;
    x = std::max(0, x);
    y = std::max(0, y);
    if (x >= kPictureWidth || y >= kPictureHeight) return 2;
    const uint32_t first = seen.at(x, y);
    for (int j = y; j < std::min(kPictureHeight, y + h); ++j) {
        for (int i = x; i < std::min(kPictureWidth, x + w); ++i) {
            if (seen.at(i, j) != first) return 1;
        }
    }
    return 0;
}

int box(Display* dpy, Window window) {
    Grab g;
    if (!grab(dpy, window, g)) return 1;
    int x0 = g.width, y0 = g.height, x1 = -1, y1 = -1;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            if (nearBlack(g.pixels[static_cast<size_t>(y) * static_cast<size_t>(g.width) +
                                   static_cast<size_t>(x)]))
                continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        std::printf("%d %d 0 0 0 0\n", g.width, g.height);
    } else {
        std::printf("%d %d %d %d %d %d\n", g.width, g.height, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
    return 0;
}

int look(Display* dpy, Window window, int x, int y, int w, int h) {
    Grab g;
    if (!grab(dpy, window, g)) return 1;
    uint64_t r = 0, gr = 0, b = 0, n = 0;
    for (int j = std::max(0, y); j < std::min(g.height, y + h); ++j) {
        for (int i = std::max(0, x); i < std::min(g.width, x + w); ++i) {
            const uint32_t p = g.pixels[static_cast<size_t>(j) * static_cast<size_t>(g.width) +
                                        static_cast<size_t>(i)];
            r += (p >> 16) & 0xFF;
            gr += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++n;
        }
    }
    if (n == 0) return 1;
    std::printf("%llu %llu %llu\n", static_cast<unsigned long long>(r / n),
                static_cast<unsigned long long>(gr / n), static_cast<unsigned long long>(b / n));
    return 0;
}

// The title menu's pointer: which of the four entries (0 to 3) it is beside,
// the one whose pointer cell is brightest in the window's 4:3 picture.
int entry(Display* dpy, Window window) {
    Grab g;
    if (!grab(dpy, window, g)) return 1;
    const vork::PictureRect r = vork::pictureRect(g.width, g.height);
    const int pw = r.width, ph = r.height, px = r.x, py = r.y;
    int best = -1;
    uint64_t bestLight = 0;
    for (int e = 0; e < 4; ++e) {
        const int bottom = 166 + 9 * e;  // the pointer's rows are bottom - 8 to bottom
        uint64_t light = 0;
        for (int y = (bottom - 8) * ph / 200; y < (bottom + 1) * ph / 200; ++y) {
            for (int x = 113 * pw / 320; x < 120 * pw / 320; ++x) {
                const uint32_t p =
                    g.pixels[static_cast<size_t>(py + y) * static_cast<size_t>(g.width) +
                             static_cast<size_t>(px + x)];
                light += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            }
        }
        if (best < 0 || light > bestLight) {
            best = e;
            bestLight = light;
        }
    }
    std::printf("%d\n", best);
    return 0;
}

// Each window pixel of the picture's 4:3 rectangle against the picture pixel
// under its centre, coloured as the game's 6-bit colour table shows it.
int share(Display* dpy, Window window, const char* path) {
    Picture want;
    if (!filePicture(path, want)) return 2;
    Grab g;
    if (!grab(dpy, window, g)) return 1;
    const vork::PictureRect r = vork::pictureRect(g.width, g.height);
    const vork::ScaleMap map = vork::scaleMap(r.width, r.height);
    uint64_t same = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            same += g.pixels[static_cast<size_t>(r.y + y) * static_cast<size_t>(g.width) +
                             static_cast<size_t>(r.x + x)] ==
                    want.at(map.column[static_cast<size_t>(x)], map.row[static_cast<size_t>(y)]);
        }
    }
    const uint64_t all = uint64_t{static_cast<unsigned>(r.width)} * static_cast<unsigned>(r.height);
    std::printf("%.4f\n", all == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(all));
    return 0;
}

void sendKey(Display* dpy, Window window, KeySym sym, bool press) {
    XKeyEvent e;
    std::memset(&e, 0, sizeof e);
    e.type = press ? KeyPress : KeyRelease;
    e.display = dpy;
    e.window = window;
    e.root = DefaultRootWindow(dpy);
    e.subwindow = None;
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(dpy, sym);
    XSendEvent(dpy, window, True, press ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&e));
    XFlush(dpy);
}

struct Area {
    int x = 0, y = 0, w = 0, h = 0;  // w == 0: the whole window
};

// The raw bytes of a region of the window, to compare with an earlier look.
bool rawGrab(Display* dpy, Window window, const Area& r, std::vector<char>& out) {
    int x = r.x, y = r.y, w = r.w, h = r.h;
    if (w <= 0 || h <= 0) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(dpy, window, &attributes) == 0) return false;
        x = 0;
        y = 0;
        w = attributes.width;
        h = attributes.height;
    }
    XImage* image = XGetImage(dpy, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(h);
    out.assign(image->data, image->data + bytes);
    XDestroyImage(image);
    return true;
}

// Presses a key and waits for the region's pixels to change; the time in ms,
// or a negative number when nothing changed within a second.
double timeOnePress(Display* dpy, Window window, KeySym sym, const Area& region) {
    std::vector<char> before;
    std::vector<char> now;
    if (!rawGrab(dpy, window, region, before)) return -1;
    sendKey(dpy, window, sym, true);
    const Clock::time_point pressed = Clock::now();
    double ms = -1;
    while (Clock::now() - pressed < std::chrono::seconds(1)) {
        if (!rawGrab(dpy, window, region, now)) break;
        if (now != before) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
            break;
        }
    }
    sendKey(dpy, window, sym, false);
    return ms;
}

// The window's rectangle that shows a rectangle of the 320 x 200 picture.
Area windowArea(Display* dpy, Window window, int x, int y, int w, int h) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(dpy, window, &attributes) == 0) return Area{};
    const vork::PictureRect r = vork::pictureRect(attributes.width, attributes.height);
    const int x0 = r.x + x * r.width / vork::kScreenWidth;
    const int y0 = r.y + y * r.height / vork::kScreenHeight;
    const int x1 = r.x + (x + w) * r.width / vork::kScreenWidth;
    const int y1 = r.y + (y + h) * r.height / vork::kScreenHeight;
    return Area{x0, y0, x1 - x0, y1 - y0};
}

// The longest time the region stayed unchanged over `seconds`, looked at
// every few milliseconds; a round frame changes the picture every tick
// (55 ms), a screen that waits does not change at all.
int still(Display* dpy, Window window, double seconds, const Area& region) {
    if (region.w <= 0 || region.h <= 0) return 2;
    std::vector<char> before;
    std::vector<char> now;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    if (!rawGrab(dpy, window, region, before)) return 1;
    Clock::time_point changed = start;
    Clock::duration longest{};
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!rawGrab(dpy, window, region, now)) return 1;
        const Clock::time_point t = Clock::now();
        if (now != before) {
            changed = t;
            before.swap(now);
        }
        longest = std::max(longest, t - changed);
        if (t >= end) break;
    }
    std::printf("%.0f\n", std::chrono::duration<double, std::milli>(longest).count());
    return 0;
}

int latency(Display* dpy, Window window, int trials, const Area& region) {
    KeySym sym = XK_KP_Down;
    int done = 0;
    int misses = 0;
    while (done < trials && misses < trials) {
        // Let the key's release be seen and the picture settle, at a moment
        // that falls anywhere in the game's pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + std::rand() % 37));
        const double ms = timeOnePress(dpy, window, sym, region);
        if (ms < 0) {
            ++misses;  // the pointer is at an end already: go the other way
        } else {
            std::printf("%.2f\n", ms);
            std::fflush(stdout);
            ++done;
        }
        sym = sym == XK_KP_Down ? XK_KP_Up : XK_KP_Down;
    }
    return done == trials ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s box|look|entry|shows|share|menu|plain|still|latency WINDOW ...\n",
                     argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 2;
    }
    const Window window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    int rc = 2;
    if (std::strcmp(argv[1], "box") == 0) {
        rc = box(dpy, window);
    } else if (std::strcmp(argv[1], "entry") == 0) {
        rc = entry(dpy, window);
    } else if (std::strcmp(argv[1], "shows") == 0 && argc == 4) {
        rc = shows(dpy, window, argv[3]);
    } else if (std::strcmp(argv[1], "menu") == 0 && argc == 4) {
        rc = menu(dpy, window, argv[3]);
    } else if (std::strcmp(argv[1], "plain") == 0 && argc == 7) {
        rc = plain(dpy, window, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                   std::atoi(argv[6]));
    } else if (std::strcmp(argv[1], "look") == 0 && argc == 7) {
        rc = look(dpy, window, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                  std::atoi(argv[6]));
    } else if (std::strcmp(argv[1], "share") == 0 && argc == 4) {
        rc = share(dpy, window, argv[3]);
    } else if (std::strcmp(argv[1], "still") == 0 && argc == 8) {
        rc = still(dpy, window, std::atof(argv[3]),
                   windowArea(dpy, window, std::atoi(argv[4]), std::atoi(argv[5]),
                              std::atoi(argv[6]), std::atoi(argv[7])));
    } else if (std::strcmp(argv[1], "latency") == 0 && (argc == 4 || argc == 8)) {
        Area region;
        if (argc == 8) {
            region = Area{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                          std::atoi(argv[7])};
        }
        rc = latency(dpy, window, std::atoi(argv[3]), region);
    }
    XCloseDisplay(dpy);
    return rc;
}
