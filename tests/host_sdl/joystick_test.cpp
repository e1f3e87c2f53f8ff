// Joystick 1 through SDL: the first controller or joystick, plugged in and
// out while the game runs. SDL's virtual devices stand in for real ones.
#include <SDL.h>
#include <gtest/gtest.h>

#include "sdl_test_env.h"

namespace vork::test {
namespace {

using Joystick = SdlHostTest;

// A device like a common game controller: 6 axes, 15 buttons (the d-pad is
// buttons 11 to 14 in SDL's mapping of virtual controllers).
int attachController() {
    // The result is a device index, or negative on failure, so callers assert it is at least 0
    // before use. An index is a place in SDL's current device list and may shift when a device
    // goes; the instance id is what stays.
    return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
}

// Raw button numbers, as SDL_JoystickSetVirtualButton takes them. The tests also pass
// SDL_CONTROLLER_BUTTON_A and its like to that call, which relies on the virtual mapping numbering
// the buttons the same way.
constexpr int kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;

// Gives a handle for setting the state of the device at this index. If the device is already open,
// as when the host reads it, the lookup by instance id finds that handle and adds no reference;
// otherwise the device is opened here. The result is null if SDL can't open it.
SDL_Joystick* virtualStick(int index) {
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    return j != nullptr ? j : SDL_JoystickOpen(index);
}

TEST_F(Joystick, DetachedWithoutADevice) {
    Host& h = makeHost();
    h.poll();
    // With no device the reading must still be usable: centred axes and no buttons, besides the
    // attached flag.
    const JoystickReading r = h.joystick();
    EXPECT_FALSE(r.attached);
    EXPECT_EQ(r.axisX, 0);
    EXPECT_EQ(r.axisY, 0);
    EXPECT_EQ(r.buttons, 0);
}

TEST_F(Joystick, ControllerPresentAtStartIsReadBeforeAnyWait) {
    SDL_Init(SDL_INIT_JOYSTICK);  // keeps the virtual device across the host's start
    const int index = attachController();
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    ASSERT_NE(j, nullptr);
    // Values set on a virtual device reach its readers at SDL's next joystick update, so this
    // state is waiting before the host exists.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 5000);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 1);
    Host& h = makeHost();
    // There is no poll between makeHost and this read on purpose: the host must have found the
    // device and read its state while starting.
    const JoystickReading r = h.joystick();
    EXPECT_TRUE(r.attached);
    EXPECT_EQ(r.axisX, 5000);
    EXPECT_EQ(r.buttons, 2);
    // The host goes first because SDL_Quit ends the subsystems whatever their reference counts.
    // TearDown then resets a pointer that is already empty.
    host_.reset();  // shuts SDL down, the test's device with it
    SDL_Quit();
}

TEST_F(Joystick, ControllerStickButtonsAndPad) {
    Host& h = makeHost();
    const int index = attachController();
    ASSERT_GE(index, 0) << SDL_GetError();
    // The device was attached after the host started, so the host gets two polls to notice it and
    // take it up before the state is checked.
    h.poll();
    h.poll();
    ASSERT_TRUE(h.joystick().attached) << "plugged in while running";
    SDL_Joystick* j = virtualStick(index);
    ASSERT_NE(j, nullptr);

    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 12000);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -20000);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // not the left stick
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    h.poll();
    JoystickReading r = h.joystick();
    EXPECT_EQ(r.axisX, 12000);
    EXPECT_EQ(r.axisY, -20000);
    // The buttons are a bit mask: A gives bit 0 (value 1) and B bit 1 (value 2) under the default
    // settings.
    EXPECT_EQ(r.buttons, 1);

    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 1);
    h.poll();
    // Both held: 1 | 2 = 3.
    EXPECT_EQ(h.joystick().buttons, 3);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_X, 1);  // not one of the two
    h.poll();
    // A's bit is gone and X adds none, which leaves B's 2.
    EXPECT_EQ(h.joystick().buttons, 2);

    // The pad is the stick pushed all the way.
    SDL_JoystickSetVirtualButton(j, kDpadRight, 1);
    // Down is the positive end of the Y axis, as on the stick.
    SDL_JoystickSetVirtualButton(j, kDpadDown, 1);
    h.poll();
    r = h.joystick();
    // The stick still stands at 12000, -20000 from above, so full scale here shows that the pad
    // wins over the stick on both axes.
    EXPECT_EQ(r.axisX, 32767);
    EXPECT_EQ(r.axisY, 32767);
    // Right and down are let go first, so that opposite directions are never held together at a
    // poll.
    SDL_JoystickSetVirtualButton(j, kDpadRight, 0);
    SDL_JoystickSetVirtualButton(j, kDpadDown, 0);
    SDL_JoystickSetVirtualButton(j, kDpadLeft, 1);
    SDL_JoystickSetVirtualButton(j, kDpadUp, 1);
    h.poll();
    r = h.joystick();
    // The negative end is -32768 and the positive one 32767, the whole range of a signed 16-bit
    // axis.
    EXPECT_EQ(r.axisX, -32768);
    EXPECT_EQ(r.axisY, -32768);
}

TEST_F(Joystick, PlainJoystickAxesButtonsAndHat) {
    Host& h = makeHost();
    // Three axes, three buttons and a hat: one axis and one button more than the reading uses, to
    // show that the extras are ignored.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 3, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    // If SDL had a controller mapping for this device, the test would go through the mapped
    // controls and not the raw axes, buttons and hat.
    ASSERT_FALSE(SDL_IsGameController(index));
    h.poll();
    h.poll();
    ASSERT_TRUE(h.joystick().attached);
    SDL_Joystick* j = virtualStick(index);
    SDL_JoystickSetVirtualAxis(j, 0, -300);
    SDL_JoystickSetVirtualAxis(j, 1, 25000);
    SDL_JoystickSetVirtualAxis(j, 2, -32768);
    SDL_JoystickSetVirtualButton(j, 1, 1);
    SDL_JoystickSetVirtualButton(j, 2, 1);
    h.poll();
    JoystickReading r = h.joystick();
    EXPECT_EQ(r.axisX, -300);
    EXPECT_EQ(r.axisY, 25000);
    // Raw button 1 is the second button and gives bit 1; raw button 2 is a third one and adds
    // nothing.
    EXPECT_EQ(r.buttons, 2);
    SDL_JoystickSetVirtualButton(j, 0, 1);
    SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_RIGHTUP);
    h.poll();
    r = h.joystick();
    // The hat overrides axes that still stand at -300 and 25000, as the pad does on a controller.
    EXPECT_EQ(r.axisX, 32767);
    EXPECT_EQ(r.axisY, -32768);
    EXPECT_EQ(r.buttons, 3);
}

TEST_F(Joystick, TheSettingsChooseTheButtonsAndTheDeadZone) {
    SdlOptions options;
    options.settings.controller.aimButton = PadButton::X;
    options.settings.controller.fireButton = PadButton::RT;
    // Ten percent of 32767 is about 3276, so 3000 and -2500 below fall inside the zone and -20000
    // well outside.
    options.settings.controller.deadZonePercent = 10;
    Host& h = makeHost(options);
    const int index = attachController();
    ASSERT_GE(index, 0) << SDL_GetError();
    h.poll();
    h.poll();
    ASSERT_TRUE(h.joystick().attached);
    SDL_Joystick* j = virtualStick(index);
    ASSERT_NE(j, nullptr);

    // A stick resting a little off centre reads as centred; pushed, as it is.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -2500);
    h.poll();
    JoystickReading r = h.joystick();
    EXPECT_EQ(r.axisX, 0);
    EXPECT_EQ(r.axisY, 0);
    // Y stays at -2500 while X is pushed. Y must still read 0, so the zone applies to each axis by
    // itself, and X must come out as -20000, not rescaled to make up for the zone.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    h.poll();
    r = h.joystick();
    EXPECT_EQ(r.axisX, -20000);
    EXPECT_EQ(r.axisY, 0);

    // A and B are no longer the game's; X aims, the right trigger fires.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // The trigger is at rest by now, so a reading of 0 below is down to A and B alone.
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 1);
    h.poll();
    EXPECT_EQ(h.joystick().buttons, 0);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    h.poll();
    EXPECT_EQ(h.joystick().buttons, 2);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_X, 1);
    h.poll();
    EXPECT_EQ(h.joystick().buttons, 3);
    // SDL gives a trigger from the device's whole range: -32768 at rest.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000);  // barely pulled
    // (-20000 + 32768) / 2 is 6384 of 32767, about a fifth of the way, which must not count as
    // fire. X is still held, which leaves 1.
    h.poll();
    EXPECT_EQ(h.joystick().buttons, 1);
}

TEST_F(Joystick, PlainJoystickButtonsByNumber) {
    SdlOptions options;
    options.settings.controller.aimButton = PadButton::Y;       // its button 4
    options.settings.controller.fireButton = PadButton::Guide;  // 13, which it has not
    options.settings.controller.deadZonePercent = 5;
    Host& h = makeHost(options);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    h.poll();
    h.poll();
    SDL_Joystick* j = virtualStick(index);
    ASSERT_NE(j, nullptr);
    // Five percent of 32767 is about 1638: 1500 reads as centred, while 2000 comes through
    // unchanged.
    SDL_JoystickSetVirtualAxis(j, 0, 1500);
    SDL_JoystickSetVirtualAxis(j, 1, 2000);
    // The first button is aim by default, but here aim is moved to another, so it must give
    // nothing.
    SDL_JoystickSetVirtualButton(j, 0, 1);
    h.poll();
    JoystickReading r = h.joystick();
    EXPECT_EQ(r.axisX, 0);
    EXPECT_EQ(r.axisY, 2000);
    EXPECT_EQ(r.buttons, 0);
    // Settings count a plain joystick's buttons from 1 and SDL from 0, so button 4 is raw button
    // 3.
    SDL_JoystickSetVirtualButton(j, 3, 1);
    h.poll();
    EXPECT_EQ(h.joystick().buttons, 1);
}

TEST_F(Joystick, UnpluggedThenAnotherTakesOver) {
    Host& h = makeHost();
    const int first = attachController();
    ASSERT_GE(first, 0);
    h.poll();
    h.poll();
    // Kept because the index can't be trusted once devices go; the loop below finds the first
    // device again by this id.
    const SDL_JoystickID firstId = SDL_JoystickGetDeviceInstanceID(first);
    const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    ASSERT_GE(second, 0);
    h.poll();
    h.poll();
    SDL_Joystick* secondStick = virtualStick(second);
    // A value on the second device that must not show up while the first, centred at 0, is still
    // there.
    SDL_JoystickSetVirtualAxis(secondStick, 0, 777);
    h.poll();
    EXPECT_TRUE(h.joystick().attached);
    EXPECT_EQ(h.joystick().axisX, 0) << "the first device stays joystick 1";

    // Unplug the first: device indices move down as devices go.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // The id matches one device at most, so the shift in indices after the detach can't make
        // the loop remove a second one.
        if (SDL_JoystickGetDeviceInstanceID(i) == firstId) SDL_JoystickDetachVirtual(i);
    }
    h.poll();
    h.poll();
    // A value other than the earlier 777, so that the reading proves fresh input from the second
    // device and not something remembered.
    SDL_JoystickSetVirtualAxis(secondStick, 0, 778);
    h.poll();
    ASSERT_TRUE(h.joystick().attached);
    EXPECT_EQ(h.joystick().axisX, 778);

    // With the first device gone, the second has moved down to index 0.
    SDL_JoystickDetachVirtual(0);
    h.poll();
    h.poll();
    EXPECT_FALSE(h.joystick().attached);
}

}  // namespace
}  // namespace vork::test
