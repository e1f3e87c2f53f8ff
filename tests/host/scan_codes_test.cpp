// The scan code table by key position: each key a PC keyboard has sends its
// own bytes, and positions without such a key send nothing.
#include "host/scan_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vork {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ScanCodes, NoTwoPositionsSendTheSameBytesButTheIsoTwinOfBackslash) {
    // Grouped by the bytes sent, not by code alone: Up (E0 48) and Keypad8 (48) differ just in the
    // prefix.
    std::map<Bytes, std::vector<uint32_t>> byBytes;
    int keys = 0;
    for (uint32_t usage = 0; usage < 256; ++usage) {
        const std::optional<ScanKey> key = scanKeyAt(usage);
        if (!key) continue;
        ++keys;
        EXPECT_NE(key->code, 0) << usage;
        EXPECT_LT(key->code, 0x80) << usage << ": a make code has bit 7 clear";
        byBytes[keyBytes(*key, true)].push_back(usage);
    }
    EXPECT_GE(keys, 100) << "the whole PC keyboard";
    for (const auto& [bytes, usages] : byBytes) {
        if (usages.size() == 1) continue;
        // The loop ran upwards through the positions, so the shared pair must read Backslash
        // first.
        EXPECT_EQ(usages, (std::vector<uint32_t>{static_cast<uint32_t>(HidKey::Backslash),
                                                 static_cast<uint32_t>(HidKey::NonUsHash)}));
    }
}

TEST(ScanCodes, PositionsWithoutASingleMakeCodeSendNothing) {
    // 0xE8 lies just past the modifier keys. 0x100 and 0xFFFFFFFF lie beyond the 256 positions
    // walked above, so the lookup has to check the range of its argument.
    for (uint32_t usage : {0u, 1u, 3u, 0x48u /* Pause */, 0x68u /* F13 */, 0x7Fu /* Mute */, 0xE8u,
                           0xFFu, 0x100u, 0xFFFFFFFFu})
        EXPECT_FALSE(scanKeyAt(usage).has_value()) << usage;
}

// These rows pin exact bytes, which the test for doubles cannot do: two keys swapped in the table
// would still send different bytes.
TEST(ScanCodes, KeysByPositionSendTheirSetOneBytes) {
    struct Case {
        HidKey position;
        Bytes down;
        Bytes up;
    };
    const Case cases[] = {
        {HidKey::Escape, {0x01}, {0x81}},
        {HidKey::A, {0x1E}, {0x9E}},
        {HidKey::Keypad8, {0x48}, {0xC8}},
        {HidKey::Up, {0xE0, 0x48}, {0xE0, 0xC8}},
        {HidKey::KeypadEnter, {0xE0, 0x1C}, {0xE0, 0x9C}},
        {HidKey::RightCtrl, {0xE0, 0x1D}, {0xE0, 0x9D}},
        {HidKey::F12, {0x58}, {0xD8}},
        {HidKey::NonUsBackslash, {0x56}, {0xD6}},
    };
    for (const Case& c : cases) {
        const std::optional<ScanKey> key = scanKeyAt(c.position);
        ASSERT_TRUE(key.has_value()) << static_cast<int>(c.position);
        EXPECT_EQ(keyBytes(*key, true), c.down) << static_cast<int>(c.position);
        // A release sets bit 7 of the last byte and leaves the prefix as it is: Up goes from E0 48
        // to E0 C8.
        EXPECT_EQ(keyBytes(*key, false), c.up) << static_cast<int>(c.position);
    }
}

}  // namespace
}  // namespace vork
