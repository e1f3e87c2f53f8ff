// The round's test fixture: a RoundHost, a fresh display with the see-through
// colours, the block sprite sheet on SheetPage (every sprite a solid block of
// its own colour), the keyboard unit on the host, the tone player connected,
// and the session as the program starts it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/display.h"
#include "display/sprite_atlas.h"
#include "input/keyboard.h"
#include "round/round_state.h"
#include "round/session.h"
#include "round_host.h"
#include "support/temp_dir.h"

namespace vork::test {

// Scan codes of the keys a round reads.
constexpr uint8_t kKeyEsc = 0x01;
constexpr uint8_t kKeySpace = 0x39;
constexpr uint8_t kKeyLeftShift = 0x2A;
constexpr uint8_t kKeyS = 0x1F;
constexpr uint8_t kKeyD = 0x20;
constexpr uint8_t kKeyC = 0x2E;
constexpr uint8_t kKeyKP2 = 0x50;
constexpr uint8_t kKeyKP4 = 0x4B;
constexpr uint8_t kKeyKP6 = 0x4D;
constexpr uint8_t kKeyKP8 = 0x48;

// The block colour of a sprite on the test sheet.
uint8_t colourOf(Sprite s);

// Every pixel of the page colour 0.
void blankPage(int16_t page);

// Pixels of colour c on a page within the inclusive rectangle.
int countColour(int16_t page, int minx, int maxx, int miny, int maxy, uint8_t c);
int countColour(const std::vector<uint8_t>& pixels, int minx, int maxx, int miny, int maxy,
                uint8_t c);
// True when the sprite's whole block lies on the page with its lower-left
// pixel at (x, y), clipped to the page.
bool spriteAt(int16_t page, Sprite s, int x, int y);
bool spriteAt(const std::vector<uint8_t>& pixels, Sprite s, int x, int y);
// How many pixels of the page show the sprite's colour.
int spritePixels(int16_t page, Sprite s);
int spritePixels(const std::vector<uint8_t>& pixels, Sprite s);

// A RoundState as the setup leaves it at the start of a default round, with
// no Drop released and payloadX at 150; nothing drawn.
RoundState freshRound();

// One frame of the loop, then the range check of every field; true when the
// round ends after it.
bool checkedFrame(RoundState& rs);

class RoundTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the clock to a tick (the random generator is reseeded from it).
    void atTick(uint32_t t) { host.setTick(t); }
    uint32_t tick() { return host.ticks(); }

    RoundHost host;
    TempDir dir;  // stands for C:\VORK and drive C:, empty unless a test fills it
    RoundState rs{};
};

}  // namespace vork::test
