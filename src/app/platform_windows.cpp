// The desktop program on Windows: its wide command line, its pictures
// beside vork.exe and the Windows back end.
// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>

#include "app/missing_pictures.h"
#include "app/platform.h"
#include "app/screenshots.h"
#include "host/windows/windows_host.h"

namespace vork {

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size - 1));
    return out;
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
    // The wide command line: every character of a name, whatever the code
    // page.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(utf8(wide[i]));
    LocalFree(wide);
    return words;
}

std::filesystem::path programDataDirectory(const char*) {
    // The pictures lie beside vork.exe, in the folder that stands for C:\VORK.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (got == 0) return std::filesystem::path(L".");
        if (got < name.size()) {
            name.resize(got);
            break;
        }
        name.resize(name.size() * 2);
    }
    return std::filesystem::path(name).parent_path();
}

std::unique_ptr<Host> makeWindowHost(const PortOptions& options, PlayerSettings& player,
                                     std::string& /*error*/) {
    WindowsOptions windows;
    windows.scale = options.scale;
    windows.settings = settingsInForce(player, options);
    windows.keep = windowKeeper(player, options);
    windows.screenshot = saveScreenshot;
    // A player who started the game from inside the zip, or moved vork.exe
    // away from its pictures, would otherwise see only black.
    windows.notice = missingPicturesText(missingPictures());
    return makeWindowsHost(windows);
}

}  // namespace vork
