// A headless run's script: timed key presses, snapshots, joystick changes and
// the closing of the window, one per line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vork {

enum class ScriptAction { KeyBytes, Snap, JoyAttach, JoyDetach, JoyAxes, JoyButtons, Quit };

struct ScriptLine {
    uint64_t time = 0;  // clock units (virtual_clock.h); a decimal tick is rounded up
    int lineNumber = 0;
    ScriptAction action = ScriptAction::Quit;
    std::vector<uint8_t> bytes;  // KeyBytes: the scan code bytes, in order
    std::string name;            // Snap: the picture's name, without ".png"
    int16_t axisX = 0;           // JoyAxes
    int16_t axisY = 0;
    uint8_t buttons = 0;  // JoyButtons: bit 0 first button, bit 1 second
};

// Reads a TICK ("200", "200.25") as the first clock unit at or after that
// time. Rounding up is exact for the run: every wait ends on a whole unit, so
// a wait reaches the rounded time exactly when it reaches the written one.
bool parseTickTime(std::string_view text, uint64_t& units, std::string& error);

// Parses a whole script. On the first malformed line, `error` reads
// "NAME:LINE: what is wrong" and the result is false.
bool parseScript(std::string_view text, const std::string& fileName, std::vector<ScriptLine>& lines,
                 std::string& error);

// Reads and parses a script file.
bool readScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error);

}  // namespace vork
