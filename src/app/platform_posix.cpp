/*
 * Supplies the platform calls on POSIX systems: arguments pass through as they are, the picture
 * folder comes from the program's location and build-time paths, and the window host from a module
 * loaded on demand.
 */
#include "app/data_directory.h"
#include "app/platform.h"
#include "app/screenshots.h"
#include "app/window_module_loader.h"

#ifndef VORK_INSTALL_DATA_DIR
#define VORK_INSTALL_DATA_DIR "/usr/local/share/vork"
#endif
#ifndef VORK_DATA_FROM_PROGRAM
// Taken relative to the folder the program lies in, not the current directory.
#define VORK_DATA_FROM_PROGRAM "../share/vork"
#endif

namespace vork {

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::filesystem::path programDataDirectory(const char* argv0) {
    return defaultDataDirectory(argv0, VORK_DATA_FROM_PROGRAM, VORK_INSTALL_DATA_DIR);
}

std::unique_ptr<Host> makeWindowHost(const PortOptions& options, PlayerSettings& player,
                                     std::string& error) {
    // SDL and the libraries it brings are mapped only now, for a window.
    const WindowModule* module = loadWindowModule(error);
    if (module == nullptr) return nullptr;
    SdlOptions sdl;
    sdl.scale = options.scale;
    sdl.settings = settingsInForce(player, options);
    // The keeper refers to `player` itself, so `player` must outlive the host that calls it.
    sdl.keep = windowKeeper(player, options);
    sdl.screenshot = saveScreenshot;
    return module->makeHost(sdl, programQuitSignals());
}

}  // namespace vork
