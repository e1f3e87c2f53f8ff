/*
 * Gives a test its own directory with a random name, deleted with all its contents when the object
 * goes, and moves whole files in and out as strings. Both file helpers open in binary mode, so
 * line ends stay as they are.
 */
#include "support/temp_dir.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vork::test {

TempDir::TempDir() {
    // create_directory fails on a name already taken, so a name in use by
    // another test run is never shared.
    std::random_device seed;
    std::mt19937_64 pick(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "vork-test-%016llx",
                      static_cast<unsigned long long>(pick()));
        std::error_code ec;
        // For a directory that already exists this returns false without setting ec, so the return
        // value has to be tested too.
        if (std::filesystem::create_directory(base / name, ec) && !ec) {
            path_ = base / name;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

TempDir::~TempDir() {
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace vork::test
