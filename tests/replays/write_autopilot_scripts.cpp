// Writes the scripts of the stored runs that a person could not play by hand
// in a script: rounds played by the autopilot (tests/round/autopilot.h), as
// round-waves.txt and zoth-payload.txt in FOLDER. Built with the tests:
//
//   build-test/tests/vork_autopilot_scripts tests/replays
//
// then scripts/stored-runs.sh record plays them again to make the stored runs.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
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

bool writeScript(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "vork_autopilot_scripts: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

std::string at(uint32_t tick, const std::string& what) {
    return std::to_string(tick) + " " + what + "\n";
}

// Several waves, then every control by hand: aim, fire, the four
// directions, the sound and joystick toggles and a recalibration.
bool writeRoundWaves(const std::filesystem::path& data, const std::filesystem::path& folder) {
    AutopilotOptions options;
    options.startTick = 150;
    options.maxWaves = 3;
    const AutopilotRound waves = playWithAutopilot(data, "", options);
    if (waves.wavesCleared != 3) {
        std::fprintf(stderr, "round-waves: the autopilot cleared %d waves, not 3\n",
                     waves.wavesCleared);
        return false;
    }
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
    return writeScript(
        folder / "round-waves.txt",
        "# Three waves played by the autopilot, then every control by hand.\n" +
            sorted(at(150, "down Space") + at(151, "up Space") + withoutEsc(waves.script) + tail));
}

// ZOTH played until the Payload lands: the first start tick whose round ends so.
bool writeZothPayload(const std::filesystem::path& data, const std::filesystem::path& folder) {
    AutopilotOptions options;
    for (uint32_t start = 150; start < 400; ++start) {
        options.startTick = start;
        options.maxWaves = 1000;
        const AutopilotRound zoth = playWithAutopilot(data, "ZOTH", options);
        if (zoth.endedBy != "Payload") continue;
        return writeScript(folder / "zoth-payload.txt",
                           "# word: ZOTH\n# The autopilot plays ZOTH until the Payload lands.\n" +
                               sorted(at(start, "down Space") + at(start + 1, "up Space") +
                                      zoth.script + at(zoth.lastFrameTick + 400, "quit")));
    }
    std::fprintf(stderr, "zoth-payload: no ZOTH round ended by the Payload\n");
    return false;
}

int run(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "vork_autopilot_scripts: %s is not a folder\n", folder.c_str());
        return 1;
    }
    // The autopilot plays on the tests' fixture pictures.
    TempDir data;
    std::filesystem::create_directories(data / "vork");
    writeFixtureSet(data / "vork");
    if (!writeRoundWaves(data / "vork", folder)) return 1;
    if (!writeZothPayload(data / "vork", folder)) return 1;
    return 0;
}

}  // namespace
}  // namespace vork::test

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        return vork::test::run(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vork_autopilot_scripts: %s\n", e.what());
        return 1;
    }
}
