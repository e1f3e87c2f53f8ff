// Writes the scripts of the stored runs under tests/replays that a person
// could not play by hand in a script: rounds played by the autopilot. Runs
// only when VORK_STORED_RUN_SCRIPTS names the folder to write to
// (scripts/stored-runs.sh record sets it); otherwise it is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot.h"
#include "support/fixture_pictures.h"
#include "support/temp_dir.h"

namespace vork::test {
namespace {

// Lines in time order (the autopilot's and those added after it).
std::string sorted(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return std::stod(a) < std::stod(b);
    });
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The autopilot's lines without its closing Esc.
std::string withoutEsc(const std::string& script) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find(" Esc") == std::string::npos) out += line + "\n";
    return out;
}

std::string at(uint32_t tick, const std::string& what) {
    return std::to_string(tick) + " " + what + "\n";
}

TEST(StoredRunScripts, WriteTheAutopilotRounds) {
    const char* dir = std::getenv("VORK_STORED_RUN_SCRIPTS");
    if (dir == nullptr) GTEST_SKIP() << "VORK_STORED_RUN_SCRIPTS is not set";
    TempDir data;
    std::filesystem::create_directories(data / "vork");
    writeFixtureSet(data / "vork");

    // Several waves, then every control by hand: aim, fire, the four
    // directions, the sound and joystick toggles and a recalibration.
    AutopilotOptions options;
    options.startTick = 150;
    options.maxWaves = 3;
    const AutopilotRound waves = playWithAutopilot(data / "vork", "", options);
    ASSERT_EQ(waves.wavesCleared, 3);
    uint32_t t = waves.lastFrameTick + 2;
    std::string tail;
    for (const char* key : {"LShift", "Space", "KP8", "KP4", "KP2", "KP6"}) {
        tail += at(t, std::string("down ") + key) + at(t + 6, std::string("up ") + key);
        t += 8;
    }
    tail += at(t, "down S") + at(t + 2, "up S");
    t += 60;
    tail += at(t, "down S") + at(t + 2, "up S");
    t += 60;
    tail += at(t, "down D") + at(t + 2, "up D");
    t += 60;
    tail += at(t, "down C") + at(t + 2, "up C") + at(t + 40, "down Space") + at(t + 42, "up Space");
    t += 60;
    tail += at(t, "down Esc") + at(t + 2, "up Esc") + at(t + 300, "quit");
    writeTextFile(
        std::string(dir) + "/round-waves.txt",
        "# Three waves played by the autopilot, then every control by hand.\n" +
            sorted(at(150, "down Space") + at(151, "up Space") + withoutEsc(waves.script) + tail));

    // ZOTH played until the Payload lands: the first start tick whose round ends so.
    for (uint32_t start = 150; start < 400; ++start) {
        options.startTick = start;
        options.maxWaves = 1000;
        const AutopilotRound zoth = playWithAutopilot(data / "vork", "ZOTH", options);
        if (zoth.endedBy != "Payload") continue;
        writeTextFile(std::string(dir) + "/zoth-payload.txt",
                      "# word: ZOTH\n# The autopilot plays ZOTH until the Payload lands.\n" +
                          sorted(at(start, "down Space") + at(start + 1, "up Space") + zoth.script +
                                 at(zoth.lastFrameTick + 400, "quit")));
        return;
    }
    FAIL() << "no ZOTH round ended by the Payload";
}

}  // namespace
}  // namespace vork::test
