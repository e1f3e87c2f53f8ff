#include "shell/program.h"

#include "host/host.h"
#include "input/keyboard.h"
#include "shell/title_menu.h"

namespace vork {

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
    }
    // The keyboard handler goes on every way out.
    removeKeyboard();
    return exitCode;
}

}  // namespace vork
