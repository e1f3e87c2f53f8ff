// The four 320 x 200 video pages, the colour table and the display state, with
// the drawing operations the game uses. Page 0 is what the screen shows.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace vork {

constexpr int16_t VisiblePage = 0;
constexpr int16_t WorkPage = 1;
constexpr int16_t BackdropPage = 2;
constexpr int16_t SheetPage = 3;

// A page is the size of the picture the host shows.
constexpr int kPageWidth = kScreenWidth;
constexpr int kPageHeight = kScreenHeight;
constexpr int kPageSize = kPageWidth * kPageHeight;
constexpr int kPageCount = 4;

struct DisplayState {
    int16_t activePage = 0;        // written by clearPage, plotPoint, showPcxFile
    int16_t visualPage = 0;        // on screen
    int16_t hiddenPage = 0;        // read by dissolveIn
    uint8_t currentColor = 0;      // written by plotPoint
    uint16_t transparentMask = 0;  // bit c: colour c (0..15) left out by copyRect
    int16_t drawX = 0;             // where showPcxFile puts an image's top-left pixel
    int16_t drawY = 0;
};

struct Display {
    uint8_t page[kPageCount][kPageSize] = {};
    uint8_t palette[kPaletteBytes] = {};  // red, green, blue of each entry, 0..63
    DisplayState state;
};

extern Display display;

inline uint8_t* pagePixels(int16_t page) { return display.page[page]; }

// Mode 20: every pixel of the four pages colour 0, the state as above.
void resetDisplay();

int16_t setActivePage(int16_t page);
int16_t setVisualPage(int16_t page);
int16_t setHiddenPage(int16_t page);
int16_t dissolveIn(int16_t delay);
int16_t clearPage();
int16_t copyPage(int16_t source, int16_t destination);
int16_t copyRect(int16_t minx, int16_t maxx, int16_t miny, int16_t maxy, int16_t newx, int16_t newy,
                 int16_t sourcePage, int16_t destinationPage);
int16_t copyRectOpaque(int16_t minx, int16_t maxx, int16_t miny, int16_t maxy, int16_t newx,
                       int16_t newy, int16_t sourcePage, int16_t destinationPage);
int16_t setTransparentColors(uint16_t mask);
int16_t moveTo(int16_t x, int16_t y);
int16_t setColor(int16_t colour);
int16_t plotPoint(int16_t x, int16_t y);

}  // namespace vork
