// Alt+Enter switches fullscreen once per press, and neither the make, the
// repeats nor the release of its Enter reach the game, whichever key is let
// go first. Every other Enter is the game's.
#include "host/alt_enter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vork {
namespace {

using V = AltEnterVerdict;

struct Event {
    EnterKey enter;
    bool pressed;
    bool repeat;
    bool altHeld;
    V expected;
};

struct Sequence {
    const char* name;
    std::vector<Event> events;
};

constexpr EnterKey kMain = EnterKey::Main;
constexpr EnterKey kKeypad = EnterKey::Keypad;
constexpr EnterKey kNone = EnterKey::None;

class AltEnter : public ::testing::TestWithParam<Sequence> {};

TEST_P(AltEnter, EachEventGoesWhereItBelongs) {
    AltEnterFilter filter;
    int i = 0;
    for (const Event& e : GetParam().events) {
        EXPECT_EQ(filter.judge(e.enter, e.pressed, e.repeat, e.altHeld), e.expected)
            << "event " << i;
        ++i;
    }
}

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

INSTANTIATE_TEST_SUITE_P(Sequences, AltEnter,
                         ::testing::Values(Sequence{"PlainEnterIsTheGames",
                                                    {{kMain, true, false, false, V::Game},
                                                     {kMain, false, false, false, V::Game}}},
                                           Sequence{"AltEnterReleasedEnterFirst",
                                                    {{kMain, true, false, true, V::Toggle},
                                                     {kMain, true, true, true, V::Drop},
                                                     {kMain, false, false, true, V::Drop},
                                                     {kMain, true, false, false, V::Game}}},
                                           Sequence{"AltLetGoBeforeEnter",
                                                    {{kMain, true, false, true, V::Toggle},
                                                     {kMain, true, true, false, V::Drop},
                                                     {kMain, false, false, false, V::Drop}}},
                                           Sequence{"EnterHeldThenAltIsTheGames",
                                                    {{kMain, true, false, false, V::Game},
                                                     {kMain, true, true, true, V::Game},
                                                     {kMain, false, false, true, V::Game}}},
                                           Sequence{"KeypadEnterOnItsOwn",
                                                    {{kKeypad, true, false, true, V::Toggle},
                                                     {kMain, true, false, false, V::Game},
                                                     {kKeypad, false, false, false, V::Drop},
                                                     {kMain, false, false, false, V::Game}}},
                                           Sequence{"TwoSwitchesInARow",
                                                    {{kMain, true, false, true, V::Toggle},
                                                     {kMain, false, false, true, V::Drop},
                                                     {kMain, true, false, true, V::Toggle},
                                                     {kMain, false, false, true, V::Drop}}},
                                           Sequence{"OtherKeysPassWithAltHeld",
                                                    {{kNone, true, false, true, V::Game},
                                                     {kNone, false, false, true, V::Game}}}),
                         [](const ::testing::TestParamInfo<Sequence>& info) {
                             return info.param.name;
                         });

// The window lost the keyboard while the Enter of Alt+Enter was down: its
// release comes up elsewhere, so the next Enter is the game's at once.
TEST(AltEnterFocus, AfterTheKeyboardWentElsewhereEnterIsTheGamesAgain) {
    AltEnterFilter filter;
    EXPECT_EQ(filter.judge(kMain, true, false, true), V::Toggle);
    filter.forget();
    EXPECT_EQ(filter.judge(kMain, true, false, false), V::Game);
    EXPECT_EQ(filter.judge(kMain, false, false, false), V::Game);
}

}  // namespace
}  // namespace vork
