#include "host/user_dirs.h"

#include <sstream>

#include "host/file_paths.h"

namespace vork {

std::filesystem::path picturesFolderFromUserDirs(const std::string& text,
                                                 const std::filesystem::path& home) {
    std::istringstream lines(text);
    std::string line;
    std::filesystem::path found;
    // The file is shell assignments; the last one of the name holds.
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string prefix = "XDG_PICTURES_DIR=\"";
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        if (value.rfind("$HOME/", 0) == 0 && !home.empty()) {
            found = home / pathFromUtf8(value.substr(6));
        } else if (value == "$HOME" && !home.empty()) {
            found = home;
        } else if (!value.empty() && value.front() == '/') {
            found = pathFromUtf8(value);
        }
    }
    // A folder named as the home itself is no pictures folder of its own
    // (the desktop writes that for a folder the user has turned off).
    return found == home ? std::filesystem::path() : found;
}

}  // namespace vork
