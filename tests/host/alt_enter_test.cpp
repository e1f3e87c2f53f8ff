// Alt+Enter switches fullscreen once per press, and neither the make, the
// repeats nor the release of its Enter reach the game, whichever key is let
// go first. Every other Enter is the game's.
#include "host/alt_enter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vork {
namespace {

using V = AltEnterVerdict;

// One key event and the verdict it must get. The tables fill the fields by position, and the three
// neighbouring bools would swap without a compile error, so keep the order pressed, repeat,
// altHeld, the same as in the call to judge().
struct Event {
    EnterKey enter;
    bool pressed;
    bool repeat;
    bool altHeld;
    V expected;
};

// Events run in the order listed, and a verdict may depend on the ones before it, so a row cannot
// be moved or dropped on its own.
struct Sequence {
    const char* name;
    std::vector<Event> events;
};

// Short names keep each table row on one line. N marks an event of a key that is not Enter at all.
const EnterKey M = EnterKey::Main;
const EnterKey K = EnterKey::Keypad;
const EnterKey N = EnterKey::None;

class AltEnter : public ::testing::TestWithParam<Sequence> {};

TEST_P(AltEnter, EachEventGoesWhereItBelongs) {
    // One filter serves the whole sequence, because the same event can need different verdicts:
    // the release {M, false, false, false} is the game's in PlainEnterIsTheGames but dropped in
    // AltLetGoBeforeEnter, where the press before it switched the screen.
    AltEnterFilter filter;
    int i = 0;
    for (const Event& e : GetParam().events) {
        // A wrong verdict does not stop the loop, so later events are still judged. Numbering
        // starts at 0: "event 2" of AltEnterReleasedEnterFirst is the release.
        EXPECT_EQ(filter.judge(e.enter, e.pressed, e.repeat, e.altHeld), e.expected)
            << "event " << i;
        ++i;
    }
}

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

// The two Enters are told apart: in KeypadEnterOnItsOwn the main one is pressed and reaches the
// game while the keypad's is still down, and the keypad's release is dropped all the same.
INSTANTIATE_TEST_SUITE_P(Sequences, AltEnter,
                         ::testing::Values(Sequence{"PlainEnterIsTheGames",
                                                    {{M, true, false, false, V::Game},
                                                     {M, false, false, false, V::Game}}},
                                           Sequence{"AltEnterReleasedEnterFirst",
                                                    {{M, true, false, true, V::Toggle},
                                                     {M, true, true, true, V::Drop},
                                                     {M, false, false, true, V::Drop},
                                                     {M, true, false, false, V::Game}}},
                                           Sequence{"AltLetGoBeforeEnter",
                                                    {{M, true, false, true, V::Toggle},
                                                     {M, true, true, false, V::Drop},
                                                     {M, false, false, false, V::Drop}}},
                                           Sequence{"EnterHeldThenAltIsTheGames",
                                                    {{M, true, false, false, V::Game},
                                                     {M, true, true, true, V::Game},
                                                     {M, false, false, true, V::Game}}},
                                           Sequence{"KeypadEnterOnItsOwn",
                                                    {{K, true, false, true, V::Toggle},
                                                     {M, true, false, false, V::Game},
                                                     {K, false, false, false, V::Drop},
                                                     {M, false, false, false, V::Game}}},
                                           Sequence{"TwoSwitchesInARow",
                                                    {{M, true, false, true, V::Toggle},
                                                     {M, false, false, true, V::Drop},
                                                     {M, true, false, true, V::Toggle},
                                                     {M, false, false, true, V::Drop}}},
                                           Sequence{"OtherKeysPassWithAltHeld",
                                                    {{N, true, false, true, V::Game},
                                                     {N, false, false, true, V::Game}}}),
                         [](const ::testing::TestParamInfo<Sequence>& info) {
                             // The name becomes part of the test's name, so GoogleTest needs it
                             // unique and free of spaces.
                             return info.param.name;
                         });

// The window lost the keyboard while the Enter of Alt+Enter was down: its
// release comes up elsewhere, so the next Enter is the game's at once.
TEST(AltEnterFocus, AfterTheKeyboardWentElsewhereEnterIsTheGamesAgain) {
    AltEnterFilter filter;
    EXPECT_EQ(filter.judge(M, true, false, true), V::Toggle);
    filter.forget();
    // A fresh press, not a repeat, with Alt up; its release must follow it to the game.
    EXPECT_EQ(filter.judge(M, true, false, false), V::Game);
    EXPECT_EQ(filter.judge(M, false, false, false), V::Game);
}

}  // namespace
}  // namespace vork
