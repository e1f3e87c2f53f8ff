// DOS file names on the host's file system. The data directory stands for the
// current directory C:\VORK; drive-qualified names are looked up under the
// directory that stands for drive C:. Lookups ignore letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vork {

struct DosDirectories {
    std::filesystem::path current;  // stands for C:\VORK
    std::filesystem::path driveC;   // stands for C:\ .
};

void setDosDirectories(const DosDirectories& dirs);
const DosDirectories& dosDirectories();

// The existing host file that a DOS name refers to, if there is one.
std::optional<std::filesystem::path> resolveDosName(std::string_view dosName);

}  // namespace vork
