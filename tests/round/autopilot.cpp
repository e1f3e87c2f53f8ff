#include "autopilot.h"

#include <cstdlib>
#include <map>

#include "display/display.h"
#include "host/dos_files.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "round/command_word.h"
#include "round/drops.h"
#include "round/frame_loop.h"
#include "round/round_setup.h"
#include "round/round_state.h"
#include "round/session.h"
#include "round/state_check.h"
#include "round_host.h"
#include "sound/tone_player.h"

namespace vork::test {

namespace {

enum Key { Right, Left, Down, Up, Fire, Esc, KeyCount };
constexpr const char* kKeyNames[KeyCount] = {"KP6", "KP4", "KP2", "KP8", "Space", "Esc"};
constexpr uint8_t kKeyCodes[KeyCount] = {0x4D, 0x4B, 0x50, 0x48, 0x39, 0x01};

struct Point {
    int x, y;
};

int clampTo(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Where Drop i will be after k more moves.
Point dropAfter(const RoundState& rs, int i, int k) {
    const int dir = i <= 10 ? 1 : -1;
    return {rs.dropX[i] + dir * rs.dropSpeed * k, rs.dropY[i] + rs.dropSpeed * k};
}

// Moves left before the Drop reaches the ground, or -1 when it will not
// land on a standing column (the only Drops worth a Shot).
int framesToThreat(const RoundState& rs, int i) {
    if (rs.dropY[i] == 0) return -1;
    for (int k = 0; k < 200; ++k) {
        const Point p = dropAfter(rs, i, k);
        if (p.y >= kGroundY) {
            const int j = plantColumnAt(static_cast<int16_t>(p.x));
            return j != 0 && rs.plantHeight[j] >= 1 ? k : -1;
        }
    }
    return -1;
}

// The crosshair position nearest `c` whose hit square holds p.
Point squareFor(Point p, Point c) {
    return {clampTo(clampTo(c.x, p.x - 15, p.x), 25, 280),
            clampTo(clampTo(c.y, p.y, p.y + 15), 15, 155)};
}

bool inside(Point p, Point c) {
    return c.y - 15 <= p.y && p.y <= c.y && c.x <= p.x && p.x <= c.x + 15;
}

// Frames needed to move the crosshair from a to b, 5 per axis per frame.
int travel(Point a, Point b) {
    const int dx = (std::abs(a.x - b.x) + 4) / 5;
    const int dy = (std::abs(a.y - b.y) + 4) / 5;
    return dx > dy ? dx : dy;
}

struct Decision {
    bool keys[KeyCount] = {};
};

class Pilot {
public:
    Decision decide(const RoundState& rs) {
        Decision d;
        const Point c{rs.crosshairX, rs.crosshairY};
        Point goal = c;
        bool fireIfInside = false;
        Point target{0, 0};

        if (rs.payloadY > 0 && rs.payloadY + 6 <= 155) {
            // The Payload is tested before the controls: a Shot fired now can
            // hit it from the next frame on, after two more drifts of 5.
            goal = {rs.payloadX - 5, rs.payloadY + 15};
            goal = {clampTo(goal.x, 25, 280), clampTo(goal.y, 15, 155)};
            fireIfInside = true;
            target = {rs.payloadX, rs.payloadY + 6};
        } else if (const int i = mostUrgentDrop(rs, c); i != 0) {
            // Intercept: the first frame ahead whose position can be reached.
            for (int k = 1; k < 60; ++k) {
                const Point p = dropAfter(rs, i, k);
                if (p.y > 155) break;
                const Point want = squareFor(p, {p.x - 7, p.y + 7});
                if (travel(c, want) <= k) {
                    goal = want;
                    break;
                }
                goal = want;
            }
            target = dropAfter(rs, i, 1);
            fireIfInside = true;
        } else if (rs.payloadY == 0) {
            // Wait where the Payload will come down.
            goal = {clampTo(rs.payloadX - 5, 25, 280), 40};
        }

        Point next = c;
        if (goal.x > c.x) {
            d.keys[Right] = true;
            next.x = clampTo(c.x + 5, 25, 280);
        } else if (goal.x < c.x) {
            d.keys[Left] = true;
            next.x = clampTo(c.x - 5, 25, 280);
        }
        if (goal.y > c.y) {
            d.keys[Down] = true;
            next.y = clampTo(c.y + 5, 15, 155);
        } else if (goal.y < c.y) {
            d.keys[Up] = true;
            next.y = clampTo(c.y - 5, 15, 155);
        }
        // Overshooting by up to 4 pixels keeps the goal inside the square.
        if (fireIfInside && rs.shotPhase == 0 && inside(target, next)) d.keys[Fire] = true;
        return d;
    }

private:
    int mostUrgentDrop(const RoundState& rs, Point c) {
        int best = 0;
        int bestScore = 1 << 30;
        for (int i = 1; i <= kDropCount; ++i) {
            const int k = framesToThreat(rs, i);
            if (k < 0) continue;
            // Hittable only while at row 155 or above.
            bool reachable = false;
            for (int m = 1; m <= k + 1; ++m) {
                const Point p = dropAfter(rs, i, m);
                if (p.y > 155) break;
                if (travel(c, squareFor(p, c)) <= m) {
                    reachable = true;
                    break;
                }
            }
            if (!reachable) continue;
            if (k < bestScore) {
                bestScore = k;
                best = i;
            }
        }
        return best;
    }
};

std::string tickText(uint32_t t) { return std::to_string(t); }

}  // namespace

AutopilotRound playWithAutopilot(const std::filesystem::path& dataDir, const std::string& word,
                                 const AutopilotOptions& options) {
    RoundHost host;
    setHost(&host);
    host.setTick(options.startTick);
    setDosDirectories({dataDir, dataDir.parent_path()});
    resetDisplay();
    setTransparentColors(257);
    installKeyboard();
    startTonePlayer();
    stopTones();
    resetJoystickCalibration();
    session = Session{};
    setCommandWord(word);

    AutopilotRound result;
    RoundState& rs = roundState;
    setupRound(rs);

    Pilot pilot;
    bool held[KeyCount] = {};
    for (;;) {
        const uint32_t frameTick = host.ticks() + 1;
        Decision d = pilot.decide(rs);
        if (result.wavesCleared >= options.maxWaves) {
            d = Decision{};
            d.keys[Esc] = true;
        }
        for (int k = 0; k < KeyCount; ++k) {
            if (d.keys[k] == held[k]) continue;
            held[k] = d.keys[k];
            result.script +=
                tickText(frameTick) + (held[k] ? " down " : " up ") + kKeyNames[k] + "\n";
            if (held[k]) {
                host.press(kKeyCodes[k]);
            } else {
                host.release(kKeyCodes[k]);
            }
        }

        const RoundState before = rs;
        const bool ends = runFrame(rs);
        checkRoundState(rs, session);
        ++result.framesPlayed;
        result.lastFrameTick = frameTick;

        // A Drop that was in the air and is gone was shot.
        for (int i = 1; i <= kDropCount; ++i)
            if (before.dropY[i] != 0 && before.dropY[i] < kGroundY && rs.dropY[i] == 0 &&
                rs.level == before.level)
                ++result.dropsShot;
        for (int j = 1; j <= kPlantCount; ++j)
            if (before.plantHeight[j] >= 1 && rs.plantHeight[j] <= 0) ++result.plantsLost;
        if (rs.level > before.level) {
            ++result.wavesCleared;
            result.tallies.push_back({frameTick, rs.plantTotal, rs.score, rs.level});
        }

        if (options.checkpointEvery > 0 && host.ticks() == frameTick &&
            result.framesPlayed % options.checkpointEvery == 0 &&
            static_cast<int>(result.checkpoints.size()) < options.maxCheckpoints) {
            result.checkpoints.push_back(
                {frameTick, std::vector<uint8_t>(display.page[0], display.page[0] + kPageSize)});
        }
        if (ends) {
            result.lost = rs.roundOver;
            result.endedBy = !rs.roundOver ? "Esc" : rs.payloadY == -1 ? "Payload" : "plants";
            break;
        }
    }
    // Let go of everything, so that nothing held reaches the title menu.
    for (int k = 0; k < KeyCount; ++k)
        if (held[k])
            result.script += tickText(result.lastFrameTick + 1) + " up " + kKeyNames[k] + "\n";

    result.score = rs.score;
    result.levelReached = rs.level;
    stopTones();
    removeKeyboard();
    setHost(nullptr);
    return result;
}

}  // namespace vork::test
