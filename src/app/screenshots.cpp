/*
 * Saves a page of pixels as a PNG in the player's pictures folder. saveScreenshot gets the place
 * from screenshotFolder, makes it, then asks screenshotName for names with a rising attempt number
 * until one is free. An empty path from screenshotFolder means no place is known and ends the
 * save. The caller gets no result back: success and failure are told on standard error alone.
 */
#include "app/screenshots.h"

#ifdef _WIN32
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on
#endif

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/player_settings.h"
#include "host/file_paths.h"
#include "host/headless/png_snapshot.h"
#include "host/user_dirs.h"

namespace vork {

namespace {

#ifdef _WIN32
// The user's Pictures folder where Windows has it: it may have been moved,
// and its name is in the user's language.
std::filesystem::path knownPicturesFolder() {
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path)) && path != nullptr)
        folder = path;
    // The buffer is the caller's to free even when the call fails, and freeing null does nothing;
    // folder has its own copy by now.
    CoTaskMemFree(path);
    return folder;
}
#endif

}  // namespace

std::filesystem::path screenshotFolder(const EnvironmentReader& environment) {
    // Unset, empty and relative values all come back as an empty path, so one test covers them. A
    // relative one would make the folder depend on where the program was started.
    const auto absolute = [&](const char* name) -> std::filesystem::path {
        const std::optional<std::string> value = environment(name);
        if (!value || value->empty()) return {};
        std::filesystem::path path = pathFromUtf8(*value);
        return path.is_absolute() ? path : std::filesystem::path();
    };
    if (const auto pictures = absolute("XDG_PICTURES_DIR"); !pictures.empty())
        return pictures / "vork";
#ifdef _WIN32
    if (const auto known = knownPicturesFolder(); known.is_absolute()) return known / "vork";
    const char* home = "USERPROFILE";
#else
    const char* home = "HOME";
    const std::filesystem::path homeDir = absolute(home);
    std::filesystem::path config = absolute("XDG_CONFIG_HOME");
    if (config.empty() && !homeDir.empty()) config = homeDir / ".config";
    if (!config.empty()) {
        std::ifstream file(config / "user-dirs.dirs");
        std::ostringstream text;
        // A file that cannot be opened leaves the text empty. Unless the parsed result is
        // absolute, the home folder's Pictures is used below.
        text << file.rdbuf();
        const std::filesystem::path pictures = picturesFolderFromUserDirs(text.str(), homeDir);
        if (pictures.is_absolute()) return pictures / "vork";
    }
#endif
    if (const auto dir = absolute(home); !dir.empty()) return dir / "Pictures" / "vork";
    return {};
}

std::string screenshotName(const std::tm& when, int attempt) {
    // With a four-digit year the text takes 5 + 10 + 1 + 6 = 22 characters and a terminator.
    char name[64];
    std::strftime(name, sizeof name, "vork-%Y-%m-%d-%H%M%S", &when);
    std::string text = name;
    if (attempt > 1) {
        text += '-';
        text += std::to_string(attempt);
    }
    return text + ".png";
}

void saveScreenshot(const uint8_t* page0, const uint8_t* palette) {
    const std::filesystem::path folder = screenshotFolder(environmentVariable);
    if (folder.empty()) {
#ifdef _WIN32
        std::fprintf(stderr, "vork: no screenshot: no Pictures folder is known\n");
#else
        std::fprintf(stderr, "vork: no screenshot: neither XDG_PICTURES_DIR nor HOME is set\n");
#endif
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "vork: no screenshot: cannot make %s: %s\n", utf8Name(folder).c_str(),
                     error.message().c_str());
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::filesystem::path file;
    // The time was read once, so a retry changes only the suffix. If the check itself fails,
    // exists returns false and the loop ends, leaving the write to report the trouble.
    for (int attempt = 1;; ++attempt) {
        file = folder / screenshotName(local, attempt);
        if (!std::filesystem::exists(file, error)) break;
    }
    std::string why;
    if (!writePngSnapshot(file, page0, palette, why)) {
        std::fprintf(stderr, "vork: no screenshot: %s\n", why.c_str());
        return;
    }
    std::fprintf(stderr, "vork: screenshot saved as %s\n", utf8Name(file).c_str());
}

}  // namespace vork
