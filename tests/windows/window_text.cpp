// A tool for the tests under Wine: prints the text of a visible top-level
// window of the given class and of each of its child windows, one a line
// (UTF-8), and with --ok presses the window's OK button. Exit code 1 when
// there is no such window.
//
//   vork_window_text.exe CLASS [--ok]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK findTopLevel(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t name[256];
    if (IsWindowVisible(window) && GetClassNameW(window, name, 256) > 0 &&
        std::wstring(name) == search->className) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

void printText(HWND window) {
    wchar_t text[4096];
    const int length = GetWindowTextW(window, text, 4096);
    if (length <= 0) return;
    char utf8[16384];
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, nullptr, nullptr);
    std::fwrite(utf8, 1, static_cast<size_t>(bytes), stdout);
    std::fputc('\n', stdout);
}

BOOL CALLBACK printChild(HWND window, LPARAM) {
    printText(window);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    Search search = {argv[1], nullptr};
    EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) return 1;
    printText(search.found);
    EnumChildWindows(search.found, printChild, 0);
    std::fflush(stdout);
    if (argc > 2 && std::wstring(argv[2]) == L"--ok")
        PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return 0;
}
