#include "app/player_settings.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "host/file_paths.h"

namespace vork {

namespace {

// A settings file is a page of text: anything far larger is some other
// file, and a device that never ends must not hold the start.
constexpr std::uintmax_t kLargestFile = 1 << 20;
// A file of another program has a problem on every line: the first few say
// what it is.
constexpr size_t kProblemsSaid = 10;

void say(const std::filesystem::path& file, const std::string& what) {
    std::fprintf(stderr, "vork: %s: %s\n", utf8Name(file).c_str(), what.c_str());
}

void sayLeftAsItIs(const std::filesystem::path& file) {
    say(file,
        "left as it is: this run plays with the defaults for what it could not use and "
        "writes nothing to the file");
}

// Reads the whole file into `text`; false, with `why`, when it cannot.
bool readWhole(const std::filesystem::path& file, std::string& text, std::string& why) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        why = "not a file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kLargestFile) {
        why = error ? error.message() : "too large to be a settings file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        why = "cannot be read";
        return false;
    }
    return true;
}

const char* const kWindowSettings[] = {"fullscreen", "window_size", "window_position", "display"};

std::vector<std::pair<std::string, std::string>> windowValues(const Settings& settings) {
    std::vector<std::pair<std::string, std::string>> values;
    for (auto& value : settingValues(settings)) {
        const auto window = std::find_if(std::begin(kWindowSettings), std::end(kWindowSettings),
                                         [&](const char* name) { return value.first == name; });
        if (window != std::end(kWindowSettings)) values.push_back(std::move(value));
    }
    return values;
}

}  // namespace

std::optional<std::string> environmentVariable(const char* name) {
#ifdef _WIN32
    // The process's own wide environment (the C library's copy of it is
    // made from the code page's), so that a profile folder with accents
    // works whatever the code page.
    const std::wstring wide = pathFromUtf8(name).wstring();
    std::wstring value(64, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD got =
            GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (got == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        if (got < value.size()) {
            value.resize(got);
            return utf8Name(std::filesystem::path(value));
        }
        value.resize(got);  // the size it needs, its terminator counted
    }
#else
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
#endif
}

std::filesystem::path settingsFileFor(const PortOptions& options,
                                      const EnvironmentReader& environment) {
    if (options.noSettings) return {};
    if (!options.settingsFile.empty()) return pathFromUtf8(options.settingsFile);
    if (options.headless) return {};
#ifdef _WIN32
    const bool windows = true;
#else
    const bool windows = false;
#endif
    return defaultSettingsPath(environment, windows).value_or(std::filesystem::path());
}

PlayerSettings loadPlayerSettings(const std::filesystem::path& file) {
    PlayerSettings player;
    player.file = file;
    if (file.empty()) return player;
    // A file that is not there has nothing to lose: the first change writes
    // it. One the program cannot even look at is left alone.
    std::error_code error;
    const auto type = std::filesystem::symlink_status(file, error).type();
    if (type == std::filesystem::file_type::not_found) {
        player.mayWrite = true;
        return player;
    }
    player.exists = true;
    if (error) {
        say(file, error.message());
        sayLeftAsItIs(file);
        return player;
    }
    std::string why;
    if (!readWhole(file, player.text, why)) {
        say(file, why);
        sayLeftAsItIs(file);
        return player;
    }
    std::vector<std::string> problems;
    player.settings = settingsFromText(readSettingsText(player.text), problems);
    for (size_t i = 0; i < problems.size() && i < kProblemsSaid; ++i) say(file, problems[i]);
    if (problems.size() > kProblemsSaid)
        say(file,
            "and " + std::to_string(problems.size() - kProblemsSaid) + " more lines like those");
    player.mayWrite = problems.empty();
    if (!player.mayWrite) sayLeftAsItIs(file);
    return player;
}

Settings settingsInForce(const PlayerSettings& player, const PortOptions& options) {
    Settings settings = player.settings;
    if (options.fullscreen) settings.fullscreen = true;
    if (options.scaleGiven) settings.windowSize.reset();
    return settings;
}

bool keepsWindow(const PlayerSettings& player, const PortOptions& options) {
    return player.mayWrite && !options.fullscreen && !options.scaleGiven;
}

std::function<void(const Settings&)> windowKeeper(PlayerSettings& player,
                                                  const PortOptions& options) {
    if (!keepsWindow(player, options)) return {};
    return [&player](const Settings& window) { keepWindowSettings(player, window); };
}

void keepWindowSettings(PlayerSettings& player, const Settings& window) {
    if (!player.mayWrite) return;
    const auto values = windowValues(window);
    if (values == windowValues(player.settings)) return;
    // A first file says what every setting is, so that a player can change it.
    const std::string before = player.exists ? player.text : settingsFileText(player.settings);
    const std::string after = updatedSettingsText(before, values);
    if (const auto failed = replaceFile(player.file, after)) {
        if (!player.saidLost) say(player.file, "the window's settings are not kept: " + *failed);
        player.saidLost = true;
        return;
    }
    player.exists = true;
    player.text = after;
    player.settings.fullscreen = window.fullscreen;
    player.settings.windowSize = window.windowSize;
    player.settings.windowPosition = window.windowPosition;
    player.settings.display = window.display;
}

}  // namespace vork
