/*
 * Shows the game's page in a window through GDI, spacing its presents by refresh_. presentIfDue
 * compares the live page and palette with shown_, the copy last taken, then scales what differs
 * into pixels_ and draws it. paint redraws from that same copy, so it never reads the live page.
 * pixelsValid_ tells whether pixels_ matches shown_ at the size of map_; the code therefore takes
 * the copy first, rescales next and draws last.
 */
#include "host/windows/presenter.h"

namespace vork::windows {

// Only the pointers are kept, so both buffers must outlive their use by presentIfDue.
void Presenter::attach(const uint8_t* page0, const uint8_t* palette) {
    page0_ = page0;
    palette_ = palette;
    shown_.held = false;
    pending_ = true;
}

// INT64_MAX means there is nothing to wake for; a time already past means a look is due now.
int64_t Presenter::nextCheck() const {
    return pending_ || changed_ || repaint_ ? allowedAt_ : INT64_MAX;
}

void Presenter::rescale(int width, int height) {
    // A new size makes the old pixels useless, so the buffer starts again from zero and is marked
    // invalid until a held picture is scaled into it.
    if (map_.column.size() != static_cast<size_t>(width) ||
        map_.row.size() != static_cast<size_t>(height)) {
        map_ = scaleMap(width, height);
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        pixelsValid_ = false;
    }
    if (pixelsValid_ || !shown_.held || width <= 0) return;
    scalePicture(shown_.page.data(), rgbColourTable(shown_.palette.data()), map_, pixels_.data(),
                 width * 4, 0, 0);
    pixelsValid_ = true;
}

void Presenter::draw(HDC dc, int clientWidth, int clientHeight, bool whole) {
    if (whole) {
        // The bars, then the picture over the middle.
        const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // Top, bottom, left, right. An 800 x 600 picture in a 1000 x 600 client area has side bars
        // at 0 to 100 and 900 to 1000; the empty top and bottom ones are skipped.
        const RECT bars[] = {
            {0, 0, clientWidth, rect_.y},
            {0, rect_.y + rect_.height, clientWidth, clientHeight},
            {0, rect_.y, rect_.x, rect_.y + rect_.height},
            {rect_.x + rect_.width, rect_.y, clientWidth, rect_.y + rect_.height},
        };
        for (const RECT& bar : bars) {
            if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
        }
        if (!pixelsValid_) {
            const RECT middle = {rect_.x, rect_.y, rect_.x + rect_.width, rect_.y + rect_.height};
            FillRect(dc, &middle, black);
        }
    }
    if (!pixelsValid_ || rect_.width <= 0) return;
    drawRows(dc, OutputRows{0, rect_.height});
}

void Presenter::drawRows(HDC dc, const OutputRows& rows) {
    const int count = rows.end - rows.first;
    if (count <= 0 || rect_.width <= 0) return;
    // The rows on their own, as a picture of their height.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = rect_.width;
    info.bmiHeader.biHeight = -count;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // For rows 30 to 40 the source starts 30 rows into pixels_ and lands at rect_.y + 30 as a
    // bitmap 10 rows high.
    SetDIBitsToDevice(
        dc, rect_.x, rect_.y + rows.first, static_cast<DWORD>(rect_.width),
        static_cast<DWORD>(count), 0, 0, 0, static_cast<UINT>(count),
        pixels_.data() + static_cast<size_t>(rows.first) * static_cast<size_t>(rect_.width), &info,
        DIB_RGB_COLORS);
}

void Presenter::presentIfDue(HWND window, int64_t now) {
    if (window == nullptr) return;
    if (pending_) {
        // Look at once, even before a present is allowed: a picture that did
        // not change needs no later wake-up to find that out.
        changed_ =
            page0_ != nullptr && palette_ != nullptr && pictureDiffers(shown_, page0_, palette_);
        pending_ = false;
    }
    // Returning early leaves changed_ and repaint_ set, so a picture that came too soon is shown
    // by a later call.
    if (!(changed_ || repaint_) || now < allowedAt_) return;
    if (IsIconic(window)) {
        allowedAt_ = now + refresh_;  // nothing to see; the picture waits
        return;
    }
    const bool changed = changed_;
    changed_ = false;
    RECT client;
    GetClientRect(window, &client);
    const bool whole = repaint_ || client.right != clientWidth_ || client.bottom != clientHeight_;
    // The enlarged picture holds what was shown, at this size: only the
    // rows that differ are scaled and handed to the window system again.
    const bool someRows = changed && !whole && pixelsValid_ && shown_.held;
    std::vector<RowSpan> spans;
    if (changed) {
        // The spans must be found before holdPicture overwrites shown_, or there would be no
        // difference left to find.
        if (someRows) spans = rowsToDraw(shown_, page0_, palette_);
        holdPicture(shown_, page0_, palette_);
        if (!someRows) pixelsValid_ = false;
    }
    if (whole) {
        clientWidth_ = client.right;
        clientHeight_ = client.bottom;
        rect_ = pictureRect(clientWidth_, clientHeight_);
    }
    // When only some rows changed, the size and pixels_ are still valid, so this does nothing and
    // the loop below updates just those rows.
    rescale(rect_.width, rect_.height);
    if (someRows) {
        const ColourTable colours = rgbColourTable(shown_.palette.data());
        for (const RowSpan& span : spans) {
            scalePicture(shown_.page.data(), colours, map_, pixels_.data(), rect_.width * 4, 0, 0,
                         span.first, span.last);
        }
    }
    if (HDC dc = GetDC(window)) {
        if (someRows) {
            // Spans count page rows; outputRows turns them into rows of the enlarged picture.
            for (const RowSpan& span : spans) drawRows(dc, outputRows(map_, span));
        } else {
            draw(dc, clientWidth_, clientHeight_, whole);
        }
        ReleaseDC(window, dc);
        // GDI may batch drawing calls; flushing sends them out now.
        GdiFlush();
        repaint_ = false;
    } else {
        repaint_ = true;  // the window missed what changed: all of it next time
    }
    allowedAt_ = now + refresh_;
}

// Draws bars and picture whatever changed, and leaves the pending flags alone, so a newer picture
// still gets its present. Storing the client size here keeps presentIfDue from taking it for a
// fresh resize.
void Presenter::paint(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    clientWidth_ = client.right;
    clientHeight_ = client.bottom;
    rect_ = pictureRect(clientWidth_, clientHeight_);
    rescale(rect_.width, rect_.height);
    draw(dc, clientWidth_, clientHeight_, true);
}

}  // namespace vork::windows
