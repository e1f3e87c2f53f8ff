/*
 * Converts between UTF-8 names and file-system paths, opens files by path and tests whether a
 * directory can be written into. _WIN32 picks one of two sets of the same four functions: one goes
 * through wide-character calls, the other hands the name's bytes straight on.
 */
#include "host/file_paths.h"

#include <cerrno>
#include <cstring>
#include <cwchar>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <atomic>
#include <string>
#else
#include <unistd.h>
#endif

namespace vork {

#ifdef _WIN32

std::filesystem::path pathFromUtf8(const std::string& name) {
    // Through u8string the bytes are read as UTF-8; a plain std::string would be read in the
    // system's narrow encoding.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string utf8Name(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
    std::wstring wideMode;
    for (const char* c = mode; *c != '\0'; ++c) wideMode.push_back(static_cast<wchar_t>(*c));
    return _wfopen(path.c_str(), wideMode.c_str());
}

bool mayWriteInto(const std::filesystem::path& dir, std::string& why) {
    // Windows tells what a folder's access list allows only when a file is
    // made there: one is, and goes again as it is closed.
    static std::atomic<unsigned> tries{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Process id and counter together keep processes, and threads of this one, from picking
        // the same name.
        const std::wstring name = L".vork-write-check-" + std::to_wstring(_getpid()) + L"-" +
                                  std::to_wstring(tries.fetch_add(1));
        const int fd =
            _wopen((dir / name).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_TEMPORARY,
                   _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            _close(fd);
            return true;
        }
        // Only a name already taken is worth another try; after other errors errno still holds the
        // reason.
        if (errno != EEXIST) break;
    }
    why = std::strerror(errno);
    return false;
}

#else

// POSIX names are bytes: they pass through untouched, valid UTF-8 or not.
std::filesystem::path pathFromUtf8(const std::string& name) { return std::filesystem::path(name); }

std::string utf8Name(const std::filesystem::path& path) { return path.string(); }

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

bool mayWriteInto(const std::filesystem::path& dir, std::string& why) {
    // Making a file in a directory takes search permission (X_OK) besides write permission.
    if (access(dir.c_str(), W_OK | X_OK) == 0) return true;
    why = std::strerror(errno);
    return false;
}

#endif

}  // namespace vork
