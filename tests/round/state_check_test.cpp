// The range check of the round's state, and the frame loop's use of it.
#include "round/state_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "round/frame_loop.h"
#include "round_fixture.h"

namespace vork::test {
namespace {

using StateCheck = RoundTest;

TEST_F(StateCheck, AStartingRoundIsInRange) { EXPECT_EQ(roundStateFaults(rs, session), ""); }

// Sets special values and upper edges together and expects no complaint. The table in the next
// test holds their refused neighbours, such as 9 for a plant height, 319 for dropX and 200 for
// dropY.
TEST_F(StateCheck, TheSentinelValuesAreInRange) {
    rs.shotX = -1;
    rs.shotY = -1;
    // Accepted as a single value below the normal range: -3 and 14 are both faults, while 0 is
    // what a new round starts with.
    rs.payloadY = -2;
    // Stands apart from the ordinary steps: 1 and 100 are accepted, yet 50 between them is a
    // fault.
    rs.flyerStep = 100;
    // Three columns cover -1, 0 and 8; with -2 and 9 refused below, the accepted heights run from
    // -1 to 8.
    rs.plantHeight[3] = -1;
    rs.plantHeight[4] = 0;
    rs.plantHeight[5] = 8;
    rs.dropY[20] = 199;
    rs.dropX[20] = 318;
    // The largest value a signed 16-bit number can hold, so a score has no upper limit short of
    // that.
    rs.score = 32767;
    session.joystickDirection = 0x51;
    session.joystickKey = 0x0D;
    EXPECT_EQ(roundStateFaults(rs, session), "");
}

// One way to spoil a good state, with the line the check should answer, less its line end. The
// change gets both the round and the session, since the field may be in either.
struct Fault {
    const char* named;
    std::function<void(RoundState&, Session&)> change;
};

// Many rows sit one step past an accepted value: crosshairX starts a round at 25 and 24 is
// refused, crosshairY starts at 155 and 156 is refused. Numbers are reported in decimal, so 0x4C
// is expected as 76.
TEST_F(StateCheck, EachFieldOutsideItsValuesIsNamed) {
    const Fault faults[] = {
        {"crosshairX = 24", [](RoundState& r, Session&) { r.crosshairX = 24; }},
        {"crosshairX = 281", [](RoundState& r, Session&) { r.crosshairX = 281; }},
        {"crosshairY = 14", [](RoundState& r, Session&) { r.crosshairY = 14; }},
        {"crosshairY = 156", [](RoundState& r, Session&) { r.crosshairY = 156; }},
        {"plantHeight[7] = 9", [](RoundState& r, Session&) { r.plantHeight[7] = 9; }},
        {"plantHeight[1] = -2", [](RoundState& r, Session&) { r.plantHeight[1] = -2; }},
        {"aimFrame = 3", [](RoundState& r, Session&) { r.aimFrame = 3; }},
        {"shotPhase = 10", [](RoundState& r, Session&) { r.shotPhase = 10; }},
        {"shotX = 24", [](RoundState& r, Session&) { r.shotX = 24; }},
        {"shotY = -2", [](RoundState& r, Session&) { r.shotY = -2; }},
        {"dropX[4] = 319", [](RoundState& r, Session&) { r.dropX[4] = 319; }},
        {"dropX[1] = -1", [](RoundState& r, Session&) { r.dropX[1] = -1; }},
        {"dropY[20] = 200", [](RoundState& r, Session&) { r.dropY[20] = 200; }},
        {"dropColorPhase = 0", [](RoundState& r, Session&) { r.dropColorPhase = 0; }},
        {"dropsReleased = 21", [](RoundState& r, Session&) { r.dropsReleased = 21; }},
        {"dropSpeed = 11", [](RoundState& r, Session&) { r.dropSpeed = 11; }},
        {"spawnOdds = 0", [](RoundState& r, Session&) { r.spawnOdds = 0; }},
        {"burnFrame = 4", [](RoundState& r, Session&) { r.burnFrame = 4; }},
        {"flyerX = 15", [](RoundState& r, Session&) { r.flyerX = 15; }},
        {"flyerY = 20", [](RoundState& r, Session&) { r.flyerY = 20; }},
        {"flyerFrame = 0", [](RoundState& r, Session&) { r.flyerFrame = 0; }},
        {"flyerStep = 50", [](RoundState& r, Session&) { r.flyerStep = 50; }},
        {"level = 0", [](RoundState& r, Session&) { r.level = 0; }},
        {"plantTotal = 57", [](RoundState& r, Session&) { r.plantTotal = 57; }},
        {"score = -1", [](RoundState& r, Session&) { r.score = -1; }},
        {"sideMarkerY[2] = 170", [](RoundState& r, Session&) { r.sideMarkerY[2] = 170; }},
        {"payloadX = 49", [](RoundState& r, Session&) { r.payloadX = 49; }},
        {"payloadY = 14", [](RoundState& r, Session&) { r.payloadY = 14; }},
        {"payloadY = 193", [](RoundState& r, Session&) { r.payloadY = 193; }},
        {"payloadY = -3", [](RoundState& r, Session&) { r.payloadY = -3; }},
        {"sessionBest = -5", [](RoundState&, Session& s) { s.sessionBest = -5; }},
        {"soundOn = 0", [](RoundState&, Session& s) { s.soundOn = 0; }},
        {"joystickOn = 2", [](RoundState&, Session& s) { s.joystickOn = 2; }},
        {"joystickDirection = 76", [](RoundState&, Session& s) { s.joystickDirection = 0x4C; }},
        {"joystickKey = 1", [](RoundState&, Session& s) { s.joystickKey = 1; }},
    };
    for (const Fault& f : faults) {
        // Each row gets a new round and session, so that one row's fault cannot show up in the
        // next.
        RoundState r = freshRound();
        Session s;
        f.change(r, s);
        // The whole text is compared, so a second complaint about another field fails the row as
        // well.
        EXPECT_EQ(roundStateFaults(r, s), std::string(f.named) + "\n");
    }
}

using StateCheckDeathTest = StateCheck;

// The suite name ends in DeathTest, which makes GoogleTest run it ahead of the ordinary suites.
TEST_F(StateCheckDeathTest, TheFrameLoopAbortsNamingAFieldOutOfRange) {
    setenv("VORK_CHECK_STATE", "1", 1);
    // The switch may already have been settled for this process, in which case the loop would not
    // abort and the test has nothing to look at.
    if (!stateCheckingOn()) GTEST_SKIP() << "checking was switched off for this process";
    session.soundOn = 2;
    rs.level = 0;  // nothing in a frame puts it right
    // In this style the child process starts the test program again and runs this test from its
    // top, so the variable, the sound setting and the bad level are all set up there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against what the child writes to standard error before it dies; the
    // parent never enters the frame loop.
    EXPECT_DEATH(runFrameLoop(rs), "round state out of range:\nlevel = 0");
}

}  // namespace
}  // namespace vork::test
