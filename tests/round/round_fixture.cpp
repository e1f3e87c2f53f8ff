/*
 * Prepares the world a round test runs in and reads the drawn pages back by colour. SetUp paints
 * each sprite on the sheet as a block of one colour, so the counting functions can tell what was
 * drawn, and where, from colours alone. The display, session, command word and random generator
 * are shared by all tests, so SetUp puts them back each time. The host goes in first and comes out
 * last, so the keyboard and tone player start and stop with it in place.
 */
#include "round_fixture.h"

#include "host/dos_files.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "round/command_word.h"
#include "round/frame_loop.h"
#include "round/random.h"
#include "round/state_check.h"
#include "sound/tone_player.h"
#include "support/fixture_pictures.h"

namespace vork::test {

uint8_t colourOf(Sprite s) { return blockColour(static_cast<int>(s)); }

// Both ends of each range are included. Parts off the page are skipped, so a rectangle wholly
// outside gives 0.
int countColour(const std::vector<uint8_t>& pixels, int minx, int maxx, int miny, int maxy,
                uint8_t c) {
    int n = 0;
    for (int y = miny < 0 ? 0 : miny; y <= maxy && y < kPageHeight; ++y)
        for (int x = minx < 0 ? 0 : minx; x <= maxx && x < kPageWidth; ++x)
            if (pixels[static_cast<size_t>(y) * kPageWidth + x] == c) ++n;
    return n;
}

void blankPage(int16_t page) {
    for (int i = 0; i < kPageSize; ++i) display.page[page][i] = 0;
}

int countColour(int16_t page, int minx, int maxx, int miny, int maxy, uint8_t c) {
    return countColour(std::vector<uint8_t>(display.page[page], display.page[page] + kPageSize),
                       minx, maxx, miny, maxy, c);
}

namespace {

// A sprite 25 wide at x -5 covers -5 to 19, of which 0 to 19 remain: 20 columns. A span wholly off
// the page gives 0.
int clippedArea(int minx, int maxx, int miny, int maxy) {
    auto span = [](int lo, int hi, int limit) {
        if (lo < 0) lo = 0;
        if (hi > limit - 1) hi = limit - 1;
        return hi < lo ? 0 : hi - lo + 1;
    };
    return span(minx, maxx, kPageWidth) * span(miny, maxy, kPageHeight);
}

}  // namespace

bool spriteAt(const std::vector<uint8_t>& pixels, Sprite s, int x, int y) {
    const int w = spriteWidth(s);
    const int h = spriteHeight(s);
    const int area = clippedArea(x, x + w - 1, y - h + 1, y);
    // Without the test for area > 0, a sprite wholly off the page would match with 0 pixels out of
    // 0. A single pixel drawn over inside the block makes the result false.
    return area > 0 && countColour(pixels, x, x + w - 1, y - h + 1, y, colourOf(s)) == area;
}

bool spriteAt(int16_t page, Sprite s, int x, int y) {
    return spriteAt(std::vector<uint8_t>(display.page[page], display.page[page] + kPageSize), s, x,
                    y);
}

int spritePixels(const std::vector<uint8_t>& pixels, Sprite s) {
    return countColour(pixels, 0, kPageWidth - 1, 0, kPageHeight - 1, colourOf(s));
}

int spritePixels(int16_t page, Sprite s) {
    return countColour(page, 0, kPageWidth - 1, 0, kPageHeight - 1, colourOf(s));
}

// A fault is reported but does not stop the test, and the caller still gets the frame's own
// result.
bool checkedFrame(RoundState& rs) {
    const bool ends = runFrame(rs);
    EXPECT_EQ(roundStateFaults(rs, session), "") << "after a frame";
    return ends;
}

RoundState freshRound() {
    // Fields not set below stay 0, so no Drop is active and no Shot is live. Entry 0 of the arrays
    // counted from 1 is unused.
    RoundState r{};
    r.crosshairX = 25;
    r.crosshairY = 155;
    for (int j = 1; j <= kPlantCount; ++j) r.plantHeight[j] = 1;
    r.aimFrame = 1;
    r.dropColorPhase = 1;
    r.dropsReleased = 1;
    r.dropSpeed = 2;
    r.spawnOdds = 15;
    r.burnFrame = 1;
    r.flyerX = 265;
    r.flyerY = 1;
    r.flyerFrame = 1;
    r.flyerStep = 1;
    r.level = 1;
    r.sideMarkerY[1] = 179;
    r.sideMarkerY[2] = 172;
    r.sideMarkerY[3] = 177;
    r.sideMarkerY[4] = 175;
    r.payloadX = 150;
    return r;
}

void RoundTest::SetUp() {
    setHost(&host);
    host.setTick(1000);
    setDosDirectories({dir.path(), dir.path()});
    resetDisplay();
    setTransparentColors(257);
    for (int i = 0; i < kSpriteCount; ++i) {
        const SpriteRect& r = kSpriteAtlas[i].rect;
        for (int y = r.miny; y <= r.maxy; ++y)
            for (int x = r.minx; x <= r.maxx; ++x)
                display.page[SheetPage][y * kPageWidth + x] = blockColour(i);
    }
    installKeyboard();
    startTonePlayer();
    stopTones();
    resetJoystickCalibration();
    session = Session{};
    setCommandWord("");
    // A fixed seed gives each test the same random numbers until something reseeds the generator
    // from the clock.
    seedRandom(1);
    rs = freshRound();
}

void RoundTest::TearDown() {
    stopTones();
    removeKeyboard();
    setHost(nullptr);
}

}  // namespace vork::test
