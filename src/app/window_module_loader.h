// The Linux program's window back end, the SDL module (vork-sdl.so), loaded
// only when a window is wanted. It is taken from one fixed place, never from
// a search path, an environment variable or the current folder.
#pragma once

#include <filesystem>
#include <string>

#include "host/sdl/window_module.h"

namespace vork {

// Where the module of the program at `program` (its real path) is: the
// installed module when it is the installed program (the same file as
// `installedProgram`), else the module of that name beside it, as in the
// build tree.
std::filesystem::path windowModulePath(const std::filesystem::path& program,
                                       const std::filesystem::path& installedProgram,
                                       const std::filesystem::path& installedModule,
                                       const std::string& moduleFile);

// The running program's module, loaded and checked: null, with `error`
// naming the file and why, when it cannot be loaded, has no entry point or
// is another build's.
const WindowModule* loadWindowModule(std::string& error);

// The program's own quit signals, for the module to share.
ProgramQuitSignals programQuitSignals();

}  // namespace vork
