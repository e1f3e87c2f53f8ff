#include "display/display.h"

#include <algorithm>
#include <cstring>

#include "host/host.h"

namespace vork {

Display display;

namespace {

bool isPage(int page) { return page >= 0 && page < kPageCount; }

// The part of a rectangle copy that both reads inside the source page and
// writes inside the destination page: columns i = i0..i1-1 and rows
// j = j0..j1-1 of the rectangle, j counted upwards from its lower edge.
struct CopySpan {
    int i0, i1, j0, j1;
    bool empty() const { return i0 >= i1 || j0 >= j1; }
};

CopySpan clipCopy(int minx, int maxx, int miny, int maxy, int newx, int newy) {
    const int w = maxx - minx + 1;
    const int h = maxy - miny + 1;
    CopySpan s;
    // Source column minx + i and destination column newx + i both in 0..319.
    s.i0 = std::max({0, -minx, -newx});
    s.i1 = std::min({w, kPageWidth - minx, kPageWidth - newx});
    // Source row maxy - j and destination row newy - j both in 0..199.
    s.j0 = std::max({0, maxy - (kPageHeight - 1), newy - (kPageHeight - 1)});
    s.j1 = std::min({h, maxy + 1, newy + 1});
    return s;
}

template <bool kSeeThrough>
void copyRectPixels(int minx, int maxx, int miny, int maxy, int newx, int newy, int sourcePage,
                    int destinationPage) {
    if (!isPage(sourcePage) || !isPage(destinationPage)) return;
    const CopySpan s = clipCopy(minx, maxx, miny, maxy, newx, newy);
    if (s.empty()) return;
    const uint8_t* source = display.page[sourcePage];
    uint8_t* destination = display.page[destinationPage];
    const int count = s.i1 - s.i0;
    const uint16_t mask = display.state.transparentMask;
    for (int j = s.j0; j < s.j1; ++j) {
        const uint8_t* from = source + (maxy - j) * kPageWidth + minx + s.i0;
        uint8_t* to = destination + (newy - j) * kPageWidth + newx + s.i0;
        if constexpr (kSeeThrough) {
            for (int i = 0; i < count; ++i) {
                const uint8_t c = from[i];
                if (c <= 15 && ((mask >> c) & 1u) != 0) continue;
                to[i] = c;
            }
        } else {
            std::memmove(to, from, static_cast<size_t>(count));
        }
    }
}

}  // namespace

void resetDisplay() {
    std::memset(display.page, 0, sizeof display.page);
    display.state = DisplayState{};
}

int16_t setActivePage(int16_t page) {
    if (isPage(page)) display.state.activePage = page;
    return 0;
}

int16_t setVisualPage(int16_t page) {
    if (!isPage(page) || page == display.state.visualPage) return 0;
    display.state.visualPage = page;
    // The switch takes effect at a vertical retrace and the call returns once
    // it has passed: one presented picture.
    host().pass();
    return 0;
}

int16_t setHiddenPage(int16_t page) {
    if (isPage(page)) display.state.hiddenPage = page;
    return 0;
}

int16_t clearPage() {
    const int16_t page = display.state.activePage;
    if (isPage(page)) std::memset(display.page[page], 0, kPageSize);
    return 0;
}

int16_t copyPage(int16_t source, int16_t destination) {
    if (!isPage(source) || !isPage(destination) || source == destination) return 0;
    std::memcpy(display.page[destination], display.page[source], kPageSize);
    return 0;
}

int16_t copyRect(int16_t minx, int16_t maxx, int16_t miny, int16_t maxy, int16_t newx, int16_t newy,
                 int16_t sourcePage, int16_t destinationPage) {
    copyRectPixels<true>(minx, maxx, miny, maxy, newx, newy, sourcePage, destinationPage);
    return 0;
}

int16_t copyRectOpaque(int16_t minx, int16_t maxx, int16_t miny, int16_t maxy, int16_t newx,
                       int16_t newy, int16_t sourcePage, int16_t destinationPage) {
    copyRectPixels<false>(minx, maxx, miny, maxy, newx, newy, sourcePage, destinationPage);
    return 0;
}

int16_t setTransparentColors(uint16_t mask) {
    display.state.transparentMask = mask;
    return 0;
}

int16_t moveTo(int16_t x, int16_t y) {
    display.state.drawX = x;
    display.state.drawY = y;
    return 0;
}

int16_t setColor(int16_t colour) {
    display.state.currentColor = static_cast<uint8_t>(colour & 0xFF);
    return 0;
}

int16_t plotPoint(int16_t x, int16_t y) {
    const int16_t page = display.state.activePage;
    if (x < 0 || x >= kPageWidth || y < 0 || y >= kPageHeight || !isPage(page)) return 0;
    display.page[page][y * kPageWidth + x] = display.state.currentColor;
    return 0;
}

}  // namespace vork
