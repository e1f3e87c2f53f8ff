// The program from start-up to its only ways out.
#pragma once

#include <cstdint>

namespace vork {

// Thrown to end the program; the entry point returns the code.
struct ProgramEnd {
    int exitCode;
};

extern int16_t savedMode;

// Start-up: keyboard, joystick, display check and mode switch, splash.
void startUp();
// Back to the saved mode, the session report and the closing notice; ends the
// program with exit code 0.
[[noreturn]] void shutdown();

// Runs start-up and the title menu until the program ends; returns the exit
// code. Closing the window or a signal takes the quit path from any wait.
int runProgram();

}  // namespace vork
