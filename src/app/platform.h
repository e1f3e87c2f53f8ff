// What the desktop program does differently on Linux and on Windows; one
// platform_*.cpp is built into it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/player_settings.h"
#include "host/host.h"
#include "shell/command_line.h"

namespace vork {

// The command line as UTF-8 words, the program's name first.
std::vector<std::string> programArguments(int argc, char** argv);

// Where the six pictures are when no --data is given.
std::filesystem::path programDataDirectory(const char* argv0);

// The back end with a window, sound and joystick, playing with the settings
// in force and keeping the window's changes in the player's file. Null, with
// `error` saying why, when the window's back end cannot be had (on Linux it
// is a module of its own, loaded here).
std::unique_ptr<Host> makeWindowHost(const PortOptions& options, PlayerSettings& player,
                                     std::string& error);

}  // namespace vork
