// The browser page's program: the pictures are in /vork (preloaded with the
// page), the command word comes from the page's address, then the game.
#include <emscripten.h>

#include <memory>
#include <string>

#include "host/host.h"
#include "host/web/web_host.h"
#include "shell/program.h"

namespace {

// The page says the game has stopped, and why, below the screen.
EM_JS(void, webGameEnded, (int exitCode), {
    if (Module.onGameEnd) Module.onGameEnd(exitCode);
});

}  // namespace

int main(int argc, char** argv) {
    using namespace vork;

    GameSetup setup;
    setup.dataDir = "/vork";
    setup.driveC = "/";
    setup.commandWord = argc > 1 ? argv[1] : "";

    std::unique_ptr<Host> backEnd = makeWebHost();
    const int exitCode = runGame(*backEnd, setup);
    backEnd.reset();
    webGameEnded(exitCode);
    return exitCode;
}
