// A headless run's script: timed key presses, snapshots, joystick changes and
// the closing of the window, one per line.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/scan_codes.h"

namespace vork {

enum class ScriptAction : uint8_t {
    KeyBytes,
    Snap,
    JoyAttach,
    JoyDetach,
    JoyAxes,
    JoyButtons,
    Quit
};

// A script line longer than this (without its newline) is malformed.
constexpr size_t kMaxScriptLineBytes = 4096;

// One line as the run needs it, kept small: a long script holds millions.
struct ScriptLine {
    uint64_t time = 0;  // clock units (virtual_clock.h); a decimal tick is rounded up
    uint32_t lineNumber = 0;
    ScriptAction action = ScriptAction::Quit;
    uint8_t byteCount = 0;           // KeyBytes: how many of `bytes`
    std::array<uint8_t, 2> bytes{};  // KeyBytes: the scan code bytes, in order
    uint8_t buttons = 0;             // JoyButtons: bit 0 first button, bit 1 second
    int16_t axisX = 0;               // JoyAxes
    int16_t axisY = 0;
    uint16_t nameLength = 0;  // Snap: the name's place in Script::names
    uint64_t nameStart = 0;
};

struct Script {
    // The lines the run can reach, in file order; a deque grows a block at a
    // time, with no copy of them all and no spare half.
    std::deque<ScriptLine> lines;
    std::string names;  // the snap names, one after another
    // Lines the run can never reach (after a quit line, or later than the
    // run's end): checked and counted, not kept.
    uint64_t linesAfterEnd = 0;
    // What the game gets for a key a line presses (nothing: the line sends
    // nothing); none: the key itself. Set before the script is read.
    std::function<std::optional<ScanKey>(const ScanKey&)> keyForGame;

    std::string_view snapName(const ScriptLine& line) const {
        return std::string_view(names).substr(line.nameStart, line.nameLength);
    }
};

// Reads a TICK ("200", "200.25") as the first clock unit at or after that
// time. Rounding up is exact for the run: every wait ends on a whole unit, so
// a wait reaches the rounded time exactly when it reaches the written one.
bool parseTickTime(std::string_view text, uint64_t& units, std::string& error);

// Parses a whole script for a run that ends at clock time `endTime`. On the
// first malformed line, `error` reads "NAME:LINE: what is wrong" (the line's
// bytes shown printable) and the result is false.
bool parseScript(std::string_view text, const std::string& fileName, Script& script,
                 std::string& error, uint64_t endTime = UINT64_MAX);

// Reads and parses a script file a line at a time. A quit signal while it
// reads (a FIFO nobody writes, a huge file) stops the reading: the script is
// left empty and the run's first wait takes the quit path.
bool readScript(const std::string& path, Script& script, std::string& error,
                uint64_t endTime = UINT64_MAX);

// Bytes of a script as an error message shows them: printable ASCII as it
// is, any other byte as \xNN.
std::string printable(std::string_view bytes);

}  // namespace vork
