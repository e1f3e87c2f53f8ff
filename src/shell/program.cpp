#include "shell/program.h"

#include <system_error>

#include "host/dos_files.h"
#include "input/keyboard.h"
#include "round/command_word.h"
#include "shell/title_menu.h"

namespace vork {

namespace {

// Drive C: is the folder above the data directory, found from its absolute,
// normalised path so that "vork/", "vork/." and "." name the folder itself.
std::filesystem::path parentOfFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(dir, ec);
    if (ec) full = dir;
    full = full.lexically_normal();
    if (!full.has_filename()) full = full.parent_path();
    return full.parent_path();
}

}  // namespace

void setUpGame(const GameSetup& setup) {
    DosDirectories dirs;
    dirs.current = setup.dataDir;
    dirs.driveC = setup.driveC.empty() ? parentOfFolder(setup.dataDir) : setup.driveC;
    setDosDirectories(dirs);
    setCommandWord(setup.commandWord);
}

int runProgram() {
    int exitCode = 0;
    try {
        try {
            startUp();
            runTitleMenu();
        } catch (const QuitRequest&) {
            shutdown();
        }
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    } catch (const HostAbort& abort) {
        exitCode = abort.exitCode;
    }
    // The keyboard handler goes on every way out.
    try {
        removeKeyboard();
    } catch (const HostAbort& abort) {
        if (exitCode == 0) exitCode = abort.exitCode;
    }
    return exitCode;
}

int runGame(Host& backEnd, const GameSetup& setup) {
    setUpGame(setup);
    setHost(&backEnd);
    const int exitCode = runProgram();
    setHost(nullptr);
    return exitCode;
}

}  // namespace vork
