// Entry point of the web page: the pictures are in /vork (preloaded with the
// page), the command word comes from the page's address, then the game.
#include <emscripten.h>

#include <memory>
#include <string>

#include "host/dos_files.h"
#include "host/host.h"
#include "host/web/web_host.h"
#include "round/session.h"
#include "shell/program.h"

namespace {

// The page says the game has stopped, and why, below the screen.
EM_JS(void, webGameEnded, (int exitCode), {
    if (Module.onGameEnd) Module.onGameEnd(exitCode);
});

}  // namespace

int main(int argc, char** argv) {
    using namespace vork;

    DosDirectories dirs;
    dirs.current = "/vork";
    dirs.driveC = "/";
    setDosDirectories(dirs);

    static std::string word;
    word = argc > 1 ? argv[1] : "";
    commandWord = word.c_str();

    std::unique_ptr<Host> backEnd = makeWebHost();
    setHost(backEnd.get());
    const int exitCode = runProgram();
    setHost(nullptr);
    backEnd.reset();
    webGameEnded(exitCode);
    return exitCode;
}
