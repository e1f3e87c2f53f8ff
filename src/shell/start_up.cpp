/*
 * Brings up input, sound and display in that order, then leaves the splash on screen for the title
 * menu to dissolve over. The joystick and sound flags go into the shared session, and an
 * unsuitable display ends the start by an exception that runProgram turns into the exit code.
 */
#include <string>

#include "display/display.h"
#include "display/pcx_file.h"
#include "display/picture_files.h"
#include "display/video_mode.h"
#include "display/wait.h"
#include "host/exit_codes.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "round/session.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "sound/tone_player.h"

namespace vork {

int16_t savedMode = 0;

void startUp() {
    installKeyboard();
    startTonePlayer();

    // A result of 0 means a joystick was found, so the flag stays 0 on any other value.
    const int16_t detected = initJoystick(1);
    session.joystickOn = 0;
    session.soundOn = 1;
    if (detected == 0) {
        say(kJoystickNotice);
        session.joystickOn = 1;
        waitTicks(20);
    }

    // Read before the mode test, because the failure path below has to put this mode back.
    savedMode = getMode();
    if (testMode(kGameMode, 1) == 0) {
        setMode(savedMode);
        say("Sorry...");
        say("This program requires a 256 color VGA/MCGA monitor");
        say("with a resolution of at least 320 x 200 pixels.");
        say("");
        // A start that failed is not reported as success.
        throw ProgramEnd{kUnsuitableDisplayExit};
    }
    setMode(kGameMode);
    setTransparentColors(257);

    setHiddenPage(WorkPage);
    setVisualPage(VisiblePage);
    setActivePage(WorkPage);
    const std::string splash = std::string(kGameFolder) + kSplashPicture;
    showPcxFile(splash.c_str(), 0);
    dissolveIn(0);
    waitTicks(80);

    initJoystick(1);  // measures the centre anew; the result is not needed
    session.sessionBest = 0;
}

}  // namespace vork
