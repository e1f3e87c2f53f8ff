// A player for whole-program runs: plays one round in-process on the real
// round code, deciding before every frame which keys to hold, and writes
// what it did as a headless script. The round's clock is the BIOS tick, and
// every random draw is seeded from it, so the same script played by the
// program from the same starting tick plays the very same round.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vork::test {

struct Checkpoint {
    uint32_t tick;  // the frame ran at this tick; snap it at tick + 0.5
    std::vector<uint8_t> page0;
};

// A wave cleared in the frame at `tick`: its tally and the level after it.
struct WaveTally {
    uint32_t tick;
    int16_t plantTotal;
    int16_t score;
    int16_t level;
};

struct AutopilotRound {
    std::string script;  // key lines, from the round's first frame on
    int framesPlayed = 0;
    int wavesCleared = 0;
    int16_t score = 0;
    int16_t levelReached = 0;
    int dropsShot = 0;
    int plantsLost = 0;
    bool lost = false;    // ended by the Payload or the plants, not by Esc
    std::string endedBy;  // "Payload", "plants" or "Esc"
    uint32_t lastFrameTick = 0;
    std::vector<Checkpoint> checkpoints;
    std::vector<WaveTally> tallies;
};

struct AutopilotOptions {
    uint32_t startTick = 150;  // the tick at which the round is set up
    int maxWaves = 1000;       // Esc once this many waves are cleared
    int checkpointEvery = 0;   // frames between checkpoints (0: none)
    int maxCheckpoints = 0;
};

// Plays the round with the pictures of `dataDir`, as the program would with
// no joystick and the sound on, and with the command word `word`.
AutopilotRound playWithAutopilot(const std::filesystem::path& dataDir, const std::string& word,
                                 const AutopilotOptions& options);

}  // namespace vork::test
