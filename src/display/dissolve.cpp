// The dissolve: the hidden page spreads over the visual page in groups of four
// pixels, taken in a scattered order that reaches every group once.

#include <cstring>

#include "display/display.h"
#include "host/host.h"

namespace vork {

namespace {

constexpr int kGroupWidth = 4;
constexpr int kGroupsPerRow = kPageWidth / kGroupWidth;   // 80
constexpr int kGroupCount = kGroupsPerRow * kPageHeight;  // 16000
// About one second of presented pictures at 70 a second.
constexpr int kDissolveSteps = 70;
constexpr int kGroupsPerStep = (kGroupCount + kDissolveSteps - 1) / kDissolveSteps;

// A 14-bit Galois shift register with taps 14, 13, 12 and 2 runs through
// every state 1..16383 once before it repeats; states past the last group
// are skipped.
constexpr uint16_t kTapMask = 0x3802;
constexpr uint16_t kStateCount = 16383;

uint16_t nextState(uint16_t s) {
    const bool out = (s & 1u) != 0;
    s = static_cast<uint16_t>(s >> 1);
    if (out) s ^= kTapMask;
    return s;
}

}  // namespace

// The pace is fixed at about one second whatever `delay` says: the game only
// passes 0, and a pause per group would only slow the dissolve further.
int16_t dissolveIn(int16_t /*delay*/) {
    const int16_t hidden = display.state.hiddenPage;
    const int16_t visual = display.state.visualPage;
    if (hidden < 0 || hidden >= kPageCount || visual < 0 || visual >= kPageCount) return 0;
    const uint8_t* from = display.page[hidden];
    uint8_t* to = display.page[visual];
    uint16_t state = 1;
    int inStep = 0;
    for (uint16_t n = 0; n < kStateCount; ++n) {
        const int group = state - 1;
        state = nextState(state);
        if (group >= kGroupCount) continue;
        const int offset =
            (group / kGroupsPerRow) * kPageWidth + (group % kGroupsPerRow) * kGroupWidth;
        std::memmove(to + offset, from + offset, kGroupWidth);
        if (++inStep == kGroupsPerStep) {
            inStep = 0;
            host().pass();
        }
    }
    if (inStep != 0) host().pass();
    return 0;
}

}  // namespace vork
