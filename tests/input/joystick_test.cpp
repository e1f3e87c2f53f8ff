/*
 * Drives the joystick code through a fake host whose stick the tests move, press and unplug. A
 * successful initJoystick(1) takes the stick's current position as the centre and sets the
 * thresholds that later joystickKeys calls compare with, so a test places the stick, calibrates,
 * and only then moves it. That calibration is state shared between calls and tests, which is why
 * the fixture resets it. Directions come back as keypad scan codes, and a held button as the Enter
 * key.
 */
#include "input/joystick.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/fake_host.h"

namespace vork {
namespace {

// Counts how often the device is read, to show what is read without it.
class CountingHost : public test::FakeHost {
public:
    int reads = 0;
    JoystickReading joystick() override {
        ++reads;
        return stick;
    }
};

// Starts at 0xFF, which no test expects, so a zero in either field proves that joystickKeys wrote
// it.
struct Direction {
    uint8_t key = 0xFF;
    uint8_t direction = 0xFF;
};

// Axis values on either side of the thresholds of a stick calibrated at rest
// (timing count 510: thresholds 255 and 765). An axis a stands for the count
// 510 + a * 500 / 32768 rounded: -16744 and 16744 still give 255 and 765,
// -16745 and 16745 give 254 and 766.
constexpr int16_t kLastCentreLow = -16744;
// 16745 * 500 / 32768 is 255.504, which rounds the count to 254 or 766; 16744 gives 255.495 and
// stays on the threshold.
constexpr int16_t kFirstLow = -16745;
constexpr int16_t kLastCentreHigh = 16744;
constexpr int16_t kFirstHigh = 16745;

class JoystickTest : public ::testing::Test {
protected:
    CountingHost fake;
    // The host pointer and the calibration outlast a single test, so both are set afresh here.
    void SetUp() override {
        setHost(&fake);
        resetJoystickCalibration();
    }
    // Runs before the fixture's members are destroyed, so the host pointer is cleared while the
    // fake still exists.
    void TearDown() override {
        resetJoystickCalibration();
        setHost(nullptr);
    }
    void plugIn(int16_t x = 0, int16_t y = 0, uint8_t buttons = 0) {
        fake.stick.attached = true;
        fake.stick.axisX = x;
        fake.stick.axisY = y;
        fake.stick.buttons = buttons;
    }
    void move(int16_t x, int16_t y) {
        fake.stick.axisX = x;
        fake.stick.axisY = y;
    }
    static Direction keys(int16_t n = 1) {
        Direction d;
        joystickKeys(n, d.key, d.direction);
        return d;
    }
};

TEST_F(JoystickTest, NoDeviceDoesNotAnswerAndAnUncalibratedStickReadsNothing) {
    EXPECT_EQ(initJoystick(1), -1);
    plugIn(-32768, -32768, 3);  // plugged in later, but never calibrated
    // The count is compared before joystickButtons is called below, so it covers the direction
    // query alone.
    int readsBefore = fake.reads;
    Direction d = keys();
    EXPECT_EQ(d.key, 0);
    EXPECT_EQ(d.direction, 0);
    EXPECT_EQ(fake.reads, readsBefore) << "an uncalibrated stick is not read";
    EXPECT_EQ(joystickButtons(1), 3) << "buttons are read calibrated or not";
}

TEST_F(JoystickTest, AStickAtRestCalibratesAndReadsCentred) {
    plugIn();
    EXPECT_EQ(initJoystick(1), 0);
    Direction d = keys();
    EXPECT_EQ(d.key, 0);
    EXPECT_EQ(d.direction, 0);
}

struct StickCase {
    const char* name;
    int16_t x;
    int16_t y;
    uint8_t direction;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StickCase; a failure then prints the case's name instead of its bytes.
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class StickDirectionTest : public JoystickTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDirectionTest, ReadsAsTheKeypadKeyOfItsDirection) {
    plugIn();
    ASSERT_EQ(initJoystick(1), 0);
    // Moved only after calibration: a stick already deflected during initJoystick would make that
    // position the centre.
    move(GetParam().x, GetParam().y);
    Direction d = keys();
    EXPECT_EQ(d.direction, GetParam().direction);
    EXPECT_EQ(d.key, 0);
}

// The two axes are judged separately: in PastOneOnTheOther x counts 766, past 765, while y counts
// 255, still on its threshold, so the result is plain right. The names become part of the test
// names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Directions, StickDirectionTest,
    ::testing::Values(StickCase{"UpLeft", -32768, -32768, 0x47}, StickCase{"Up", 0, -32768, 0x48},
                      StickCase{"UpRight", 32767, -32768, 0x49}, StickCase{"Left", -32768, 0, 0x4B},
                      StickCase{"Centre", 0, 0, 0}, StickCase{"Right", 32767, 0, 0x4D},
                      StickCase{"DownLeft", -32768, 32767, 0x4F}, StickCase{"Down", 0, 32767, 0x50},
                      StickCase{"DownRight", 32767, 32767, 0x51},
                      // On a threshold is centre; one count past it is not.
                      StickCase{"OnLeftThreshold", kLastCentreLow, 0, 0},
                      StickCase{"PastLeftThreshold", kFirstLow, 0, 0x4B},
                      StickCase{"OnRightThreshold", kLastCentreHigh, 0, 0},
                      StickCase{"PastRightThreshold", kFirstHigh, 0, 0x4D},
                      StickCase{"OnUpThreshold", 0, kLastCentreLow, 0},
                      StickCase{"PastUpThreshold", 0, kFirstLow, 0x48},
                      StickCase{"OnDownThreshold", 0, kLastCentreHigh, 0},
                      StickCase{"PastDownThreshold", 0, kFirstHigh, 0x50},
                      StickCase{"OnBothThresholds", kLastCentreHigh, kLastCentreLow, 0},
                      StickCase{"PastOneOnTheOther", kFirstHigh, kLastCentreLow, 0x4D}),
    [](const ::testing::TestParamInfo<StickCase>& info) { return info.param.name; });

TEST_F(JoystickTest, ButtonsReadAsBitsAndEitherGivesTheEnterKey) {
    plugIn();
    ASSERT_EQ(initJoystick(1), 0);
    const struct {
        uint8_t held;
        int16_t buttons;
        uint8_t key;
    } cases[] = {{0, 0, 0}, {1, 1, 0x0D}, {2, 2, 0x0D}, {3, 3, 0x0D}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.held});
        fake.stick.buttons = c.held;
        EXPECT_EQ(joystickButtons(1), c.buttons);
        // Held up during each button state, so every row also shows that key and direction are
        // reported together.
        move(0, -32768);
        Direction d = keys();
        EXPECT_EQ(d.key, c.key);
        EXPECT_EQ(d.direction, 0x48) << "a button does not change the direction";
    }
}

TEST_F(JoystickTest, RecalibratingOffCentreMovesTheDeadZone) {
    // The thresholds are half and one and a half times the count at calibration: 754 / 2 = 377 and
    // 754 * 3 / 2 = 1131.
    plugIn(16000, 0);  // held well to the right: count 754, thresholds 377 and 1131
    ASSERT_EQ(initJoystick(1), 0);
    EXPECT_EQ(keys().direction, 0);
    move(0, 0);
    EXPECT_EQ(keys().direction, 0) << "the real centre is inside the moved dead zone";
    move(32767, 0);
    EXPECT_EQ(keys().direction, 0) << "right is out of reach: 1010 is below 1131";
    // -9000 * 500 / 32768 is -137.3, so the count is 373, just below 377.
    move(-9000, 0);  // count 373
    EXPECT_EQ(keys().direction, 0x4B);

    // Back at rest, a new calibration restores the usual zone.
    move(0, 0);
    ASSERT_EQ(initJoystick(1), 0);
    move(32767, 0);
    EXPECT_EQ(keys().direction, 0x4D);
    // The same 373 is now well above the lower threshold of 255, so it reads as centre.
    move(-9000, 0);
    EXPECT_EQ(keys().direction, 0);
}

TEST_F(JoystickTest, AStickUnpluggedAfterCalibrationReadsCentredWithNoButton) {
    plugIn();
    ASSERT_EQ(initJoystick(1), 0);
    move(-32768, 32767);
    fake.stick.buttons = 3;
    // Position and buttons stay set in the fake, so the zeros below can only come from the stick
    // being reported as detached.
    fake.stick.attached = false;
    Direction d = keys();
    EXPECT_EQ(d.key, 0);
    EXPECT_EQ(d.direction, 0);
    EXPECT_EQ(joystickButtons(1), 0);

    // A failed detection keeps the old thresholds: plugged back in held at
    // 16000, that is inside the old zone, not a new centre.
    EXPECT_EQ(initJoystick(1), -1);
    plugIn(16000, 0);
    EXPECT_EQ(keys().direction, 0);
    // Count 815 tells the two zones apart: it is past the old threshold of 765, but would be
    // centre if 16000 had become the new rest position, with its threshold of 1131.
    move(20000, 0);
    EXPECT_EQ(keys().direction, 0x4D);
}

TEST_F(JoystickTest, OnlyJoystickOneExists) {
    plugIn(32767, 32767, 3);
    EXPECT_EQ(initJoystick(2), -1);
    EXPECT_EQ(initJoystick(0), -1);
    EXPECT_EQ(joystickButtons(2), 0);
    // Centred before calibrating: at 32767 the count is 1010, which would put the upper threshold
    // at 1515, beyond the stick's reach.
    move(0, 0);
    ASSERT_EQ(initJoystick(1), 0);
    move(32767, 32767);
    // Stick and buttons are the same for both queries, so only the number asked for makes the
    // first one empty.
    Direction d = keys(2);
    EXPECT_EQ(d.key, 0);
    EXPECT_EQ(d.direction, 0);
    EXPECT_EQ(keys(1).direction, 0x51);
}

TEST_F(JoystickTest, ResetForgetsTheCalibration) {
    plugIn();
    ASSERT_EQ(initJoystick(1), 0);
    resetJoystickCalibration();
    // Deflected and with a button held, so a calibrated stick would give both a direction and the
    // Enter key.
    move(32767, 0);
    fake.stick.buttons = 1;
    Direction d = keys();
    EXPECT_EQ(d.key, 0);
    EXPECT_EQ(d.direction, 0);
}

}  // namespace
}  // namespace vork
