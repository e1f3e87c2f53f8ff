// The program from start-up to its only ways out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/host.h"

namespace vork {

// Thrown to end the program; the entry point returns the code.
struct ProgramEnd {
    int exitCode;
};

// What every entry point hands the program: the folders that stand for the
// DOS directories and the command word.
struct GameSetup {
    std::filesystem::path dataDir;  // stands for C:\VORK
    std::filesystem::path driveC;   // stands for drive C:; empty: dataDir's parent
    std::string commandWord;        // "" when there is none
};

extern int16_t savedMode;

// Points the DOS names at the setup's folders and sets the command word.
void setUpGame(const GameSetup& setup);

// Start-up: keyboard, joystick, display check and mode switch, splash.
void startUp();
// Back to the saved mode, the session report and the closing notice; ends the
// program with exit code 0.
[[noreturn]] void shutdown();

// Runs start-up and the title menu until the program ends; returns the exit
// code. Closing the window or a signal takes the quit path from any wait.
int runProgram();

// The whole program on `backEnd`: set-up, start-up, the title menu and the
// way out; the keyboard handler goes on every way out. Returns the exit code.
int runGame(Host& backEnd, const GameSetup& setup);

}  // namespace vork
