// Page 0 in the window through GDI: enlarged by our own nearest-neighbour
// scaling into the largest centred 4:3 rectangle, black bars around it,
// presented at most once per display refresh and only when the picture
// changed (or the window needs painting), and then only the rows that did.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/picture_change.h"
#include "host/picture_fit.h"
#include "host/picture_scale.h"

namespace vork::windows {

class Presenter {
public:
    void attach(const uint8_t* page0, const uint8_t* palette);

    // The game has run since the last look: page 0 or the palette may have
    // changed. Nothing else changes them.
    void noteGameRan() { pending_ = true; }
    // The window changed size or was uncovered: paint all of it again.
    void invalidate() { repaint_ = true; }
    void setRefreshPeriod(int64_t counts) { refresh_ = counts; }

    // Presents when something is new and a refresh has gone by since the
    // last present. `now` and the refresh period are performance counts.
    void presentIfDue(HWND window, int64_t now);
    // When presentIfDue() may have something to do next; INT64_MAX for never.
    int64_t nextCheck() const;
    // WM_PAINT: the whole client area from what was last shown.
    void paint(HWND window, HDC dc);

    // What the last present put in the picture rectangle, for the tests.
    const PictureRect& shownRect() const { return rect_; }

private:
    void rescale(int width, int height);
    void draw(HDC dc, int clientWidth, int clientHeight, bool whole);
    void drawRows(HDC dc, const OutputRows& rows);

    const uint8_t* page0_ = nullptr;
    const uint8_t* palette_ = nullptr;
    ShownPicture shown_;
    bool pending_ = true;   // the game ran since the last look
    bool changed_ = false;  // what it drew is not shown yet
    bool repaint_ = true;

    PictureRect rect_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    ScaleMap map_;
    std::vector<uint32_t> pixels_;  // the enlarged picture, rect_ sized
    bool pixelsValid_ = false;

    int64_t refresh_ = 0;
    int64_t allowedAt_ = INT64_MIN;
};

}  // namespace vork::windows
