#include "host/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vork {
namespace {

using Bytes = std::vector<uint8_t>;

struct KeyCase {
    std::string name;
    Bytes down;
    Bytes up;
};

// Every name a script may use, with the bytes an AT keyboard sends in scan
// code set 1. The letter and digit rows are laid out from the keyboard's
// rows (each row's codes run left to right from its first key) rather than
// copied key by key, so a slip in the table shows up here.
std::vector<KeyCase> allKeys() {
    std::vector<KeyCase> cases;
    auto single = [&](const std::string& name, uint8_t code) {
        cases.push_back({name, {code}, {static_cast<uint8_t>(code + 0x80)}});
    };
    auto grey = [&](const std::string& name, uint8_t code) {
        cases.push_back({name, {0xE0, code}, {0xE0, static_cast<uint8_t>(code + 0x80)}});
    };
    const struct {
        const char* keys;
        uint8_t first;
    } rows[] = {{"1234567890", 0x02}, {"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};
    for (const auto& row : rows)
        for (int i = 0; row.keys[i] != '\0'; ++i)
            single(std::string(1, row.keys[i]), static_cast<uint8_t>(row.first + i));
    for (int f = 1; f <= 10; ++f) {
        std::string name = "F";
        name += std::to_string(f);
        single(name, static_cast<uint8_t>(0x3A + f));
    }

    single("Esc", 0x01);
    single("Enter", 0x1C);
    single("Space", 0x39);
    single("Backspace", 0x0E);
    single("Tab", 0x0F);
    single("LShift", 0x2A);
    single("RShift", 0x36);
    single("LCtrl", 0x1D);
    single("LAlt", 0x38);
    single("Minus", 0x0C);
    single("Equals", 0x0D);

    // The keypad: 7 8 9 - / 4 5 6 + / 1 2 3 / 0, codes 47h upwards.
    const char* keypad[] = {"KP7", "KP8",    "KP9", "KPMinus", "KP4", "KP5",
                            "KP6", "KPPlus", "KP1", "KP2",     "KP3", "KP0"};
    for (int i = 0; i < 12; ++i) single(keypad[i], static_cast<uint8_t>(0x47 + i));

    grey("Home", 0x47);
    grey("Up", 0x48);
    grey("PgUp", 0x49);
    grey("Left", 0x4B);
    grey("Right", 0x4D);
    grey("End", 0x4F);
    grey("Down", 0x50);
    grey("PgDn", 0x51);
    return cases;
}

TEST(KeyNames, EveryNameSendsItsSetOneBytes) {
    const std::vector<KeyCase> cases = allKeys();
    EXPECT_EQ(cases.size(), 11u + 10u + 26u + 10u + 12u + 8u);
    for (const KeyCase& c : cases) {
        const std::optional<ScanKey> key = keyByName(c.name);
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(keyBytes(*key, true), c.down) << c.name;
        EXPECT_EQ(keyBytes(*key, false), c.up) << c.name;
    }
}

TEST(KeyNames, RawBytesAreTakenAsWritten) {
    EXPECT_EQ(keyBytes(*keyByName("raw:E0"), true), Bytes{0xE0});
    EXPECT_EQ(keyBytes(*keyByName("raw:fa"), true), Bytes{0xFA});
    EXPECT_EQ(keyBytes(*keyByName("raw:0"), true), Bytes{0x00});
    // Released, a raw key is its byte with bit 7 set, as every make code.
    EXPECT_EQ(keyBytes(*keyByName("raw:1e"), false), Bytes{0x9E});
    EXPECT_EQ(keyBytes(*keyByName("raw:AA"), false), Bytes{0xAA});
}

TEST(KeyNames, UnknownNamesAreRefused) {
    for (const char* name : {"", "esc", "ESC", "a", "F11", "F0", "KP", "KPEnter", "Ins", "Up ",
                             "raw:", "raw:123", "raw:G1", "raw:-1", "raw", "Raw:10", "11"}) {
        EXPECT_FALSE(keyByName(name).has_value()) << "'" << name << "'";
    }
}

}  // namespace
}  // namespace vork
