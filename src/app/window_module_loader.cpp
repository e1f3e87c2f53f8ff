#include "app/window_module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <system_error>

#include "host/quit_signals.h"

#ifndef VORK_INSTALLED_PROGRAM
#define VORK_INSTALLED_PROGRAM "/usr/local/bin/vork"
#endif
#ifndef VORK_INSTALLED_WINDOW_MODULE
#define VORK_INSTALLED_WINDOW_MODULE "/usr/local/lib/vork/vork-sdl.so"
#endif
#ifndef VORK_WINDOW_MODULE_FILE
#define VORK_WINDOW_MODULE_FILE "vork-sdl.so"
#endif

namespace vork {

namespace fs = std::filesystem;

fs::path windowModulePath(const fs::path& program, const fs::path& installedProgram,
                          const fs::path& installedModule, const std::string& moduleFile) {
    std::error_code ec;
    if (fs::equivalent(program, installedProgram, ec)) return installedModule;
    return program.parent_path() / moduleFile;
}

const WindowModule* loadWindowModule(std::string& error) {
    // The program's own file, as the kernel knows it: no name it was
    // started by, no link to it, can point anywhere else.
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error =
            "cannot load the window's back end: where the program is, /proc/self/exe, cannot "
            "be read (" +
            ec.message() + ")";
        return nullptr;
    }
    const fs::path path = windowModulePath(program, VORK_INSTALLED_PROGRAM,
                                           VORK_INSTALLED_WINDOW_MODULE, VORK_WINDOW_MODULE_FILE);
    // An absolute path: dlopen searches nothing. Every symbol is bound now,
    // so that a module that does not fit fails here and not in the game.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // The loader's reason, without the path when it starts with it.
        std::string why = dlerror();
        const std::string named = path.string() + ": ";
        if (why.rfind(named, 0) == 0) why.erase(0, named.size());
        error = "cannot load the window's back end " + path.string() + ": " + why;
        return nullptr;
    }
    const auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(library, kWindowModuleEntry));
    const WindowModule* module = entry != nullptr ? entry() : nullptr;
    // The key first: nothing else of another build's answer is read.
    if (module == nullptr || module->abi == nullptr) {
        error =
            path.string() + " is not the window's back end (it has no " + kWindowModuleEntry + ")";
        dlclose(library);
        return nullptr;
    }
    if (std::strcmp(module->abi, VORK_WINDOW_MODULE_ABI) != 0) {
        error = path.string() + " is the window's back end of another build (" + module->abi +
                "; this program is " VORK_WINDOW_MODULE_ABI "): install the two together";
        dlclose(library);
        return nullptr;
    }
    // Kept loaded to the end: the host it makes lives until main returns.
    return module;
}

ProgramQuitSignals programQuitSignals() {
    ProgramQuitSignals quit;
    quit.raised = &QuitSignals::raised;
    quit.wakeFd = &QuitSignals::wakeFd;
    return quit;
}

}  // namespace vork
