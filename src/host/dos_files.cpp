#include "host/dos_files.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "host/file_paths.h"

namespace vork {

namespace {

DosDirectories directories;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The entry of `dir` that a DOS name component means: the exact spelling if
// there is one, else the first, in name order, that differs only in case.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& dir,
                                               std::string_view component) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return std::nullopt;
    std::vector<std::string> matches;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // UTF-8 whatever the platform: a name never fails to convert.
        const std::string name = utf8Name(it->path().filename());
        if (name == component) return it->path();
        if (sameIgnoringCase(name, component)) matches.push_back(name);
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return dir / pathFromUtf8(matches.front());
}

std::vector<std::string_view> splitBackslashes(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find('\\', start);
        parts.push_back(s.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::filesystem::path orDot(const std::filesystem::path& p) { return p.empty() ? "." : p; }

}  // namespace

void setDosDirectories(const DosDirectories& dirs) { directories = dirs; }

const DosDirectories& dosDirectories() { return directories; }

std::optional<std::filesystem::path> resolveDosName(std::string_view dosName) {
    // Where the name starts: C:\ for a rooted name, the current directory
    // C:\VORK for a relative one. Only drive C: exists.
    std::filesystem::path dir = orDot(directories.current);
    std::string_view rest = dosName;
    if (rest.size() >= 2 && rest[1] == ':') {
        if (lower(rest[0]) != 'c') return std::nullopt;
        rest.remove_prefix(2);
    }
    if (!rest.empty() && rest.front() == '\\') {
        dir = orDot(directories.driveC);
        rest.remove_prefix(1);
    }

    const std::vector<std::string_view> parts = splitBackslashes(rest);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        // The game asks only for its own files by name: no walking about.
        if (part.empty() || part == "." || part == ".." ||
            part.find('/') != std::string_view::npos || part.find('\0') != std::string_view::npos)
            return std::nullopt;
        const std::optional<std::filesystem::path> found = findEntry(dir, part);
        if (!found) return std::nullopt;
        std::error_code ec;
        const bool last = i + 1 == parts.size();
        if (last ? !std::filesystem::is_regular_file(*found, ec)
                 : !std::filesystem::is_directory(*found, ec))
            return std::nullopt;
        dir = *found;
    }
    return dir;
}

}  // namespace vork
