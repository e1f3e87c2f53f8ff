// The range check of the round's state, and the frame loop's use of it.
#include "round/state_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "round/controls.h"
#include "round/flyer_payload.h"
#include "round/frame_loop.h"
#include "round_fixture.h"

namespace vork::test {
namespace {

using StateCheck = RoundTest;

// The check returns its findings as text, so an empty string means that no field is out of range.
TEST_F(StateCheck, AStartingRoundIsInRange) { EXPECT_EQ(roundStateFaults(rs, session), ""); }

// All these values are set at once. A single one refused would add its line to the result and
// break the comparison with the empty string.
TEST_F(StateCheck, TheSentinelValuesAreInRange) {
    // The table below reports shotX at kCrosshairMinX - 1, so -1 is accepted as a value of its
    // own, outside the crosshair's range.
    rs.shotX = -1;
    rs.shotY = -1;
    rs.payloadY = kPayloadDestroyed;
    // 100 passes while 50 is reported below, so the values allowed for flyerStep are not one
    // unbroken range.
    rs.flyerStep = 100;
    // -1 and 8 are the outermost heights accepted: the table below has -2 and 9 reported.
    rs.plantHeight[3] = -1;
    rs.plantHeight[4] = 0;
    rs.plantHeight[5] = 8;
    // The last accepted values: one more in either, 200 or 319, is a fault in the table.
    rs.dropY[20] = 199;
    rs.dropX[20] = 318;
    // The largest value an int16_t holds, so a high score alone is never a fault.
    rs.score = 32767;
    session.joystickDirection = 0x51;
    session.joystickKey = 0x0D;
    EXPECT_EQ(roundStateFaults(rs, session), "");
}

// A field set to a value outside its values, and how the check names it.
struct Fault {
    // Compared with the check's own text, so an array element carries its index, as in
    // "plantHeight[7]".
    const char* field;
    // Used twice, as the value stored and as the number expected in the message. For the uint8_t
    // joystick fields it must therefore fit in a byte.
    int16_t value;
    // A plain function pointer, so the lambdas in the table cannot capture anything and receive
    // the value as an argument. Both objects are passed because some fields live in Session.
    void (*set)(RoundState&, Session&, int16_t);
};

TEST_F(StateCheck, EachFieldOutsideItsValuesIsNamed) {
    // Entries such as kCrosshairMinX - 1 are narrowed to int16_t inside braces, which compiles
    // only for constants that fit.
    const Fault faults[] = {
        {"crosshairX", kCrosshairMinX - 1,
         [](RoundState& r, Session&, int16_t v) { r.crosshairX = v; }},
        {"crosshairX", kCrosshairMaxX + 1,
         [](RoundState& r, Session&, int16_t v) { r.crosshairX = v; }},
        {"crosshairY", kCrosshairMinY - 1,
         [](RoundState& r, Session&, int16_t v) { r.crosshairY = v; }},
        {"crosshairY", kCrosshairMaxY + 1,
         [](RoundState& r, Session&, int16_t v) { r.crosshairY = v; }},
        {"plantHeight[7]", 9, [](RoundState& r, Session&, int16_t v) { r.plantHeight[7] = v; }},
        {"plantHeight[1]", -2, [](RoundState& r, Session&, int16_t v) { r.plantHeight[1] = v; }},
        {"aimFrame", 3, [](RoundState& r, Session&, int16_t v) { r.aimFrame = v; }},
        {"shotPhase", 10, [](RoundState& r, Session&, int16_t v) { r.shotPhase = v; }},
        {"shotX", kCrosshairMinX - 1, [](RoundState& r, Session&, int16_t v) { r.shotX = v; }},
        {"shotY", -2, [](RoundState& r, Session&, int16_t v) { r.shotY = v; }},
        {"dropX[4]", 319, [](RoundState& r, Session&, int16_t v) { r.dropX[4] = v; }},
        {"dropX[1]", -1, [](RoundState& r, Session&, int16_t v) { r.dropX[1] = v; }},
        {"dropY[20]", 200, [](RoundState& r, Session&, int16_t v) { r.dropY[20] = v; }},
        {"dropColorPhase", 0, [](RoundState& r, Session&, int16_t v) { r.dropColorPhase = v; }},
        {"dropsReleased", 21, [](RoundState& r, Session&, int16_t v) { r.dropsReleased = v; }},
        {"dropSpeed", 11, [](RoundState& r, Session&, int16_t v) { r.dropSpeed = v; }},
        {"spawnOdds", 0, [](RoundState& r, Session&, int16_t v) { r.spawnOdds = v; }},
        {"burnFrame", 4, [](RoundState& r, Session&, int16_t v) { r.burnFrame = v; }},
        {"flyerX", kFlyerLeftEnd - 5, [](RoundState& r, Session&, int16_t v) { r.flyerX = v; }},
        {"flyerY", 20, [](RoundState& r, Session&, int16_t v) { r.flyerY = v; }},
        {"flyerFrame", 0, [](RoundState& r, Session&, int16_t v) { r.flyerFrame = v; }},
        {"flyerStep", 50, [](RoundState& r, Session&, int16_t v) { r.flyerStep = v; }},
        {"level", 0, [](RoundState& r, Session&, int16_t v) { r.level = v; }},
        {"plantTotal", 57, [](RoundState& r, Session&, int16_t v) { r.plantTotal = v; }},
        {"score", -1, [](RoundState& r, Session&, int16_t v) { r.score = v; }},
        {"sideMarkerY[2]", 170, [](RoundState& r, Session&, int16_t v) { r.sideMarkerY[2] = v; }},
        {"payloadX", kPayloadMinX - 1, [](RoundState& r, Session&, int16_t v) { r.payloadX = v; }},
        {"payloadY", kPayloadReleaseY - 1,
         [](RoundState& r, Session&, int16_t v) { r.payloadY = v; }},
        {"payloadY", kPayloadLowestY + 1,
         [](RoundState& r, Session&, int16_t v) { r.payloadY = v; }},
        {"payloadY", kPayloadDestroyed - 1,
         [](RoundState& r, Session&, int16_t v) { r.payloadY = v; }},
        {"sessionBest", -5, [](RoundState&, Session& s, int16_t v) { s.sessionBest = v; }},
        {"soundOn", 0, [](RoundState&, Session& s, int16_t v) { s.soundOn = v; }},
        {"joystickOn", 2, [](RoundState&, Session& s, int16_t v) { s.joystickOn = v; }},
        {"joystickDirection", 0x4C,
         [](RoundState&, Session& s, int16_t v) { s.joystickDirection = static_cast<uint8_t>(v); }},
        {"joystickKey", 1,
         [](RoundState&, Session& s, int16_t v) { s.joystickKey = static_cast<uint8_t>(v); }},
    };
    for (const Fault& f : faults) {
        // Every entry starts from a new state and session. A fault left over from the entry before
        // would add a second line to the result.
        RoundState r = freshRound();
        Session s;
        f.set(r, s, f.value);
        // The whole text is compared, so the entry for aimFrame expects exactly "aimFrame = 3\n",
        // and a report on any other field fails too.
        EXPECT_EQ(roundStateFaults(r, s),
                  std::string(f.field) + " = " + std::to_string(f.value) + "\n");
    }
}

using StateCheckDeathTest = StateCheck;

TEST_F(StateCheckDeathTest, TheFrameLoopAbortsNamingAFieldOutOfRange) {
    // The last argument replaces a value already in the environment. This has to come before the
    // query on the next line.
    setenv("VORK_CHECK_STATE", "1", 1);
    if (!stateCheckingOn()) GTEST_SKIP() << "checking was switched off for this process";
    session.soundOn = 2;
    rs.level = 0;  // nothing in a frame puts it right
    // In this style the child process runs the test again from its start, so the lines above are
    // carried out there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern need only match part of what the child writes to standard error, but level must
    // come directly after the heading.
    EXPECT_DEATH(runFrameLoop(rs), "round state out of range:\nlevel = 0");
}

}  // namespace
}  // namespace vork::test
