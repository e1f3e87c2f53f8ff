/*
 * Judges an SDL video driver by its name alone, ignoring case: whether its picture can be seen,
 * and whether its event wait really sleeps. A null driver name gets false from both.
 */
#include "host/sdl/video_driver.h"

#include <SDL_stdinc.h>

#include <string>

namespace vork::sdl {

namespace {

bool named(const std::string& driver, const char* requested) {
    if (requested == nullptr) return false;
    const std::string list = requested;
    size_t begin = 0;
    // Each pass takes one name, and empty ones are skipped. For "x11,dummy" the names begin at 0
    // and 4, then begin becomes 10, past the size of 9, and the loop ends. Spaces are not trimmed.
    while (begin <= list.size()) {
        size_t end = list.find(',', begin);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(begin, end - begin);
        if (!name.empty() && SDL_strcasecmp(name.c_str(), driver.c_str()) == 0) return true;
        begin = end + 1;
    }
    return false;
}

}  // namespace

bool driverShowsPicture(const char* driver, const char* requested) {
    if (driver == nullptr) return false;
    const std::string name = driver;
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) {
        return true;
    }
    return named(name, requested);
}

}  // namespace vork::sdl

namespace vork::sdl {

bool driverWaitsForEvents(const char* driver) {
    if (driver == nullptr) return false;
    for (const char* blocking : {"x11", "wayland", "windows", "cocoa"}) {
        if (SDL_strcasecmp(driver, blocking) == 0) return true;
    }
    return false;
}

}  // namespace vork::sdl
