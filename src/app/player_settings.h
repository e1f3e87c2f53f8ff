// The player's settings file as one run of the desktop program uses it: which
// file, what it gave, and whether the run may write it back. A file that could
// not be read whole, or that has anything in it the program does not follow,
// is never written: nothing the player wrote is lost.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "host/settings.h"
#include "host/settings_file.h"
#include "shell/command_line.h"

namespace vork {

struct PlayerSettings {
    Settings settings = defaultSettings();
    std::filesystem::path file;  // empty: no file this run
    bool exists = false;         // the file was there to read
    std::string text;            // what it holds
    bool mayWrite = false;       // read whole and without a problem
    bool saidLost = false;       // a write failed, and that was said
};

// The process's environment variable `name`, if it is set (an
// EnvironmentReader).
std::optional<std::string> environmentVariable(const char* name);

// The file a run uses: none with --no-settings, FILE with --settings-file,
// none for a headless run without it (a script plays the same everywhere),
// else the platform's own (defaultSettingsPath).
std::filesystem::path settingsFileFor(const PortOptions& options,
                                      const EnvironmentReader& environment);

// Reads `file` (empty: the defaults, nothing to write). Each problem is said
// once on standard error, and then that the file is left as it is.
PlayerSettings loadPlayerSettings(const std::filesystem::path& file);

// The settings of this run: the file's, with what the command line says
// (--fullscreen, --scale) on top.
Settings settingsInForce(const PlayerSettings& player, const PortOptions& options);

// Whether the window's changes are written back this run: not when the
// command line chose the window (it overrides the file for this run only).
bool keepsWindow(const PlayerSettings& player, const PortOptions& options);

// What a window back end tells the window's settings to: keepWindowSettings
// into `player` when keepsWindow, else nothing.
std::function<void(const Settings&)> windowKeeper(PlayerSettings& player,
                                                  const PortOptions& options);

// Writes the window's settings of `window` (fullscreen, size, position,
// display) into the file when they differ from what it holds and it may be
// written, the player's other lines kept. A failure is said once.
void keepWindowSettings(PlayerSettings& player, const Settings& window);

}  // namespace vork
