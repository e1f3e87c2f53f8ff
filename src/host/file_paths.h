// File names as the program hands them around (UTF-8 text, the way the
// command line arrives) and as the platform opens them: on Windows the wide
// names of the file system, so that a folder with accents works.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace vork {

// The path a UTF-8 name stands for.
std::filesystem::path pathFromUtf8(const std::string& name);
// A path as UTF-8 text, for messages.
std::string utf8Name(const std::filesystem::path& path);
// std::fopen on the path itself (the wide name on Windows).
std::FILE* openFile(const std::filesystem::path& path, const char* mode);
// Whether the program may make files in the directory; if not, `why` says
// why. On Windows a file is made there and removed again: only that shows
// what the folder's access list allows.
bool mayWriteInto(const std::filesystem::path& dir, std::string& why);

}  // namespace vork
