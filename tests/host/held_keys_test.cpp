// The keys a window lets go when it loses the keyboard: the ones still down
// in the game, each once.
#include "host/held_keys.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vork {
namespace {

std::vector<std::pair<int, bool>> asPairs(const std::vector<ScanKey>& keys) {
    std::vector<std::pair<int, bool>> pairs;
    for (const ScanKey& k : keys) pairs.emplace_back(k.code, k.extended);
    return pairs;
}

TEST(HeldKeys, TheKeysStillDownAreLetGoEachOnce) {
    HeldKeys held;
    held.note(ScanKey{0x48, true}, true);    // grey Up
    held.note(ScanKey{0x48, false}, true);   // keypad 8
    held.note(ScanKey{0x39, false}, true);   // Space
    held.note(ScanKey{0x39, false}, true);   // its typematic repeat
    held.note(ScanKey{0x1D, false}, true);   // Ctrl...
    held.note(ScanKey{0x1D, false}, false);  // ...let go again
    const std::vector<std::pair<int, bool>> expected = {{0x39, false}, {0x48, false}, {0x48, true}};
    EXPECT_EQ(asPairs(held.letGo()), expected);
    EXPECT_TRUE(held.letGo().empty()) << "a key let go is not let go twice";
}

TEST(HeldKeys, WhatIsNoMakeCodeIsNeverHeld) {
    HeldKeys held;
    held.note(ScanKey{0x00, false}, true);
    held.note(ScanKey{0x9C, false}, true);  // a break code
    held.note(ScanKey{0xE0, true}, true);
    EXPECT_TRUE(held.letGo().empty());
}

}  // namespace
}  // namespace vork
