/*
 * Readies the game on the host the caller has already installed, then sets the session's sound on
 * and its joystick off.
 */
#include "game_setup.h"

#include "display/display.h"
#include "input/keyboard.h"
#include "round/session.h"
#include "shell/program.h"
#include "sound/tone_player.h"

namespace vork::bench {

const char* dataDirectory() { return VORK_BUILD_DATA_DIR; }

void prepareGame(bool startSound) {
    setUpGame({dataDirectory(), {}, ""});
    installKeyboard();
    // Benches whose host refuses audio pass false.
    if (startSound) startTonePlayer();
    resetDisplay();
    setTransparentColors(257);
    session.soundOn = 1;
    session.joystickOn = 0;
}

}  // namespace vork::bench
