// A controller's d-pad wins over its stick, axis by axis, on every back end;
// the stick's dead zone; the buttons a player may give the game.
#include "host/controller_axes.h"

#include <gtest/gtest.h>

#include "host/controller_buttons.h"

namespace vork {
namespace {

TEST(ControllerAxes, TheDPadHeldOneWayWinsOverTheStick) {
    const struct {
        int16_t stick;
        bool padNegative;
        bool padPositive;
        int16_t axis;
    } cases[] = {
        {0, false, false, 0},           // neither: the stick at rest
        {12000, false, false, 12000},   // neither: the stick where it is
        {0, true, false, -32768},       // left (or up) all the way
        {0, false, true, 32767},        // right (or down) all the way
        {32767, true, false, -32768},   // the pad against the stick: the pad
        {-32768, false, true, 32767},   // the same the other way
        {-20000, true, false, -32768},  // both the same way: all the way
        {-20000, true, true, -20000},   // both ways at once say nothing
        {0, true, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(axisWithPad(c.stick, c.padNegative, c.padPositive), c.axis)
            << c.stick << " " << c.padNegative << " " << c.padPositive;
    }
}

TEST(ControllerAxes, TheDeadZoneCentresTheStickNearItsCentreOnly) {
    const struct {
        int16_t stick;
        uint8_t percent;
        int16_t axis;
    } cases[] = {
        {0, 0, 0},             // none: every position as it is
        {1, 0, 1},             //
        {-1, 0, -1},           //
        {-32768, 0, -32768},   //
        {32767, 0, 32767},     //
        {3276, 10, 0},         // 10 %: up to 3276 either way is the centre
        {-3276, 10, 0},        //
        {3277, 10, 3277},      // beyond it, where the stick is
        {-3277, 10, -3277},    //
        {-32768, 90, -32768},  // the ends always count
        {32767, 90, 32767},    //
        {29490, 90, 0},        // 90 %: 29490 is inside
        {29491, 90, 29491},    //
    };
    for (const auto& c : cases)
        EXPECT_EQ(axisWithDeadZone(c.stick, c.percent), c.axis) << c.stick << " " << +c.percent;
}

TEST(ControllerButtons, NamesReadBackAndGiveTheGamesTwoButtons) {
    for (int b = 0; b <= static_cast<int>(PadButton::Guide); ++b) {
        const auto button = static_cast<PadButton>(b);
        EXPECT_EQ(padButtonByName(padButtonName(button)), button) << b;
    }
    EXPECT_EQ(padButtonByName("A"), PadButton::A);
    EXPECT_EQ(padButtonByName("RT"), PadButton::RT);
    EXPECT_EQ(plainJoystickButton(PadButton::A), 0);
    EXPECT_EQ(plainJoystickButton(PadButton::B), 1);
    EXPECT_EQ(plainJoystickButton(PadButton::Guide), 12);
    for (const char* name : {"a", "South", "", "LT2", "Button1"})
        EXPECT_FALSE(padButtonByName(name)) << name;

    const struct {
        PadButton held1, held2;  // the controller's buttons down (the same twice for one)
        uint8_t buttons;         // with RB aiming and LT firing
    } cases[] = {
        {PadButton::A, PadButton::A, 0},   {PadButton::RB, PadButton::RB, 1},
        {PadButton::LT, PadButton::LT, 2}, {PadButton::RB, PadButton::LT, 3},
        {PadButton::B, PadButton::RB, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gameButtons(PadButton::RB, PadButton::LT,
                              [&c](PadButton b) { return b == c.held1 || b == c.held2; }),
                  c.buttons)
            << padButtonName(c.held1) << " " << padButtonName(c.held2);
    }
    EXPECT_FALSE(triggerHeld(16383, 32767));
    EXPECT_TRUE(triggerHeld(16384, 32767));
    EXPECT_FALSE(triggerHeld(127, 255));
    EXPECT_TRUE(triggerHeld(128, 255));
}

}  // namespace
}  // namespace vork
