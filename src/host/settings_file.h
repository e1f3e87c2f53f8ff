// The settings file: plain "name = value" lines, "#" starting a comment line.
// The port reads it at start and writes it back when a setting changes; it is
// the player's file, so nothing in it is ever thrown away.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vork {

struct SettingsLine {
    std::string name;
    std::string value;
    int lineNumber = 0;  // from 1
};

struct SettingsText {
    std::vector<SettingsLine> lines;    // the "name = value" lines, in file order
    std::vector<std::string> problems;  // "line N: ..." for every line that is neither
};

SettingsText readSettingsText(std::string_view text);

// `text` with the value of every line named in `values` replaced and, for a
// name the text does not have yet, a line of its own at the end. Comments,
// blank lines and lines of other names stay as they are.
std::string updatedSettingsText(std::string_view text,
                                const std::vector<std::pair<std::string, std::string>>& values);

// Writes `text` to a new file beside `path` and renames it over `path`, so
// that a crash or a full disk leaves the old file whole. Makes the folder.
// Returns an error message, or nothing on success.
std::optional<std::string> replaceFile(const std::filesystem::path& path, std::string_view text);

// Where the player's file lives: $XDG_CONFIG_HOME/vork/vork.ini, else
// $HOME/.config/vork/vork.ini; on Windows %APPDATA%\vork\vork.ini. Nothing
// when none of those is set. `environment` reads one variable.
using EnvironmentReader = std::function<std::optional<std::string>(const char*)>;
std::optional<std::filesystem::path> defaultSettingsPath(const EnvironmentReader& environment,
                                                         bool windows);

}  // namespace vork
