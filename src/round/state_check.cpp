/*
 * Compares the round's and the session's values with their ranges and stops the program after a
 * frame that leaves them. roundStateFaults only gathers the faults as text; checkRoundState prints
 * them and aborts. Some limits come from the constants of the controls and the Flyer, others are
 * numbers written here, which have to follow any change of the game's rules.
 */
#include "round/state_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "input/directions.h"
#include "round/controls.h"
#include "round/flyer_payload.h"

namespace vork {

namespace {

struct Faults {
    std::string text;

    // Index 0 stands for a field that is no array, which works because the arrays count from 1.
    // Index 3 with the value 205 gives a line such as dropY[3] = 205.
    void add(const char* field, int index, int value) {
        text += field;
        if (index > 0) {
            text += '[';
            text += std::to_string(index);
            text += ']';
        }
        text += " = ";
        text += std::to_string(value);
        text += '\n';
    }
    void range(const char* field, int index, int value, int lo, int hi) {
        if (value < lo || value > hi) add(field, index, value);
    }
    void range(const char* field, int value, int lo, int hi) { range(field, 0, value, lo, hi); }
    void atLeast(const char* field, int value, int lo) {
        if (value < lo) add(field, 0, value);
    }
};

// 0 (centred) or the keypad code of one of the eight directions.
bool isStickDirection(uint8_t code) {
    if (code == 0) return true;
    // The centre key is left out because a centred stick is held as 0, so that key's own code is a
    // fault.
    for (int d = 1; d <= 9; ++d)
        if (d != direction::kCentre && code == kKeypadMakeCode[d]) return true;
    return false;
}

}  // namespace

std::string roundStateFaults(const RoundState& rs, const Session& s) {
    Faults f;
    f.range("crosshairX", rs.crosshairX, kCrosshairMinX, kCrosshairMaxX);
    f.range("crosshairY", rs.crosshairY, kCrosshairMinY, kCrosshairMaxY);
    for (int j = 1; j <= kPlantCount; ++j) f.range("plantHeight", j, rs.plantHeight[j], -1, 8);
    f.range("aimFrame", rs.aimFrame, 1, 2);
    f.range("shotPhase", rs.shotPhase, 0, 9);
    // A Shot bursts where the Crosshair stood.
    if (rs.shotX != -1 && rs.shotX != 0 && (rs.shotX < kCrosshairMinX || rs.shotX > kCrosshairMaxX))
        f.add("shotX", 0, rs.shotX);
    // -1 and 0 are let through one by one: a plain range from -1 to 155 would also accept 1..14.
    if (rs.shotY != -1 && rs.shotY != 0 && (rs.shotY < kCrosshairMinY || rs.shotY > kCrosshairMaxY))
        f.add("shotY", 0, rs.shotY);
    // Inactive Drops are checked too, so a slot needs a valid dropX even before its first release.
    for (int i = 1; i <= kDropCount; ++i) {
        f.range("dropX", i, rs.dropX[i], 0, 318);
        f.range("dropY", i, rs.dropY[i], 0, 199);
    }
    f.range("dropColorPhase", rs.dropColorPhase, 1, 2);
    f.range("dropsReleased", rs.dropsReleased, 1, 20);
    f.range("dropSpeed", rs.dropSpeed, 1, 10);
    f.atLeast("spawnOdds", rs.spawnOdds, 1);
    f.range("burnFrame", rs.burnFrame, 1, 3);
    f.range("flyerX", rs.flyerX, kFlyerLeftEnd, kFlyerStartX);
    f.range("flyerY", rs.flyerY, 0, 19);
    f.range("flyerFrame", rs.flyerFrame, 1, 2);
    // The Flyer needs (265 - 20) / 5 = 49 steps. Counted from 1, the 49th would leave 50, but
    // stepFlyer sets 100 in that same call, so 50..99 are faults.
    if (rs.flyerStep != 100) f.range("flyerStep", rs.flyerStep, 1, 49);
    f.atLeast("level", rs.level, 1);
    f.range("plantTotal", rs.plantTotal, 0, 56);
    f.atLeast("score", rs.score, 0);
    for (int i = 1; i <= kSideMarkerCount; ++i)
        f.range("sideMarkerY", i, rs.sideMarkerY[i], 171, 179);
    f.range("payloadX", rs.payloadX, kPayloadMinX, kPayloadMaxX);
    // The values 1..14 are caught as well, since a release starts the fall at 15.
    if (rs.payloadY < kPayloadDestroyed || (rs.payloadY > 0 && rs.payloadY < kPayloadReleaseY) ||
        rs.payloadY > kPayloadLowestY)
        f.add("payloadY", 0, rs.payloadY);

    f.atLeast("sessionBest", s.sessionBest, 0);
    f.range("soundOn", s.soundOn, 1, 2);
    f.range("joystickOn", s.joystickOn, 0, 1);
    if (s.joystickKey != 0 && s.joystickKey != 0x0D) f.add("joystickKey", 0, s.joystickKey);
    if (!isStickDirection(s.joystickDirection)) f.add("joystickDirection", 0, s.joystickDirection);
    return f.text;
}

bool stateCheckingOn() {
    // The environment is read once, at the first call, and a later change has no effect. A
    // variable that is set but empty counts as not set and leaves the choice to the build; any
    // other text than "0", even "no", turns the check on.
    static const bool on = [] {
        const char* env = std::getenv("VORK_CHECK_STATE");
        if (env != nullptr && env[0] != '\0') return std::strcmp(env, "0") != 0;
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }();
    return on;
}

// The faults are all gathered before the abort, so one run names each of them.
void checkRoundState(const RoundState& rs, const Session& s) {
    if (!stateCheckingOn()) return;
    const std::string faults = roundStateFaults(rs, s);
    if (faults.empty()) return;
    std::fprintf(stderr, "vork: round state out of range:\n%s", faults.c_str());
    std::abort();
}

}  // namespace vork
