/*
 * Runs the title menu as an endless loop: load the pages, let the player move a pointer, act on
 * the chosen entry, start over. The pointer's y coordinate is itself the choice that chooseEntry
 * hands to runTitleMenu. Quitting leaves through shutdown, which does not return.
 */
#include "shell/title_menu.h"

#include "display/display.h"
#include "display/pcx_file.h"
#include "display/picture_files.h"
#include "display/sprite_atlas.h"
#include "display/wait.h"
#include "host/host.h"
#include "input/directions.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "round/play_round.h"
#include "round/session.h"
#include "shell/program.h"

namespace vork {

namespace {

// The entries are y coordinates kEntryStep apart, so clamped steps from 166 land only on 166, 175,
// 184 or 193 and runTitleMenu can compare exactly. Change one and the others must follow.
constexpr int16_t kPlayEntry = 166;
constexpr int16_t kInfoAEntry = 175;
constexpr int16_t kInfoBEntry = 184;
constexpr int16_t kQuitEntry = 193;
constexpr int16_t kEntryStep = 9;
constexpr int16_t kPointerX = 113;

// Runs menu passes until one ends with a choice; returns the chosen entry.
int16_t chooseEntry() {
    int16_t menuY = kPlayEntry;
    for (;;) {
        // Stays 0 without a joystick, so an old direction in the session cannot move the pointer.
        uint8_t stick = 0;
        if (session.joystickOn == 1) {
            joystickKeys(1, session.joystickKey, session.joystickDirection);
            stick = session.joystickDirection;
        }
        if (stick == kKeypadMakeCode[direction::kDown] ||
            keyState.directionKeyDown[direction::kDown][kKeypadKey] == 1)
            menuY += kEntryStep;
        if (stick == kKeypadMakeCode[direction::kUp] ||
            keyState.directionKeyDown[direction::kUp][kKeypadKey] == 1)
            menuY -= kEntryStep;
        // Clamping stops the pointer at both ends instead of wrapping: down from 193 gives 202,
        // which becomes 193 again.
        if (menuY < kPlayEntry) menuY = kPlayEntry;
        if (menuY > kQuitEntry) menuY = kQuitEntry;

        // Starting from the clean backdrop wipes the pointer's previous position; the frame is
        // shown only once complete.
        copyPage(BackdropPage, WorkPage);
        drawSprite(Sprite::MenuPointer, kPointerX, menuY);
        copyPage(WorkPage, VisiblePage);

        if (joystickButtons(1) == 1 || keyState.spaceDown == 1 || keyState.enterDown == 1) {
            return menuY;
        }
        host().pass();
    }
}

// Reloads the backdrop on each pass because showInformationScreen draws its picture over that same
// page.
void enterMenu() {
    waitTicks(1);
    moveTo(0, 0);
    setActivePage(SheetPage);
    showPcxFile(kSpriteSheetPicture, 0);
    setActivePage(BackdropPage);
    setVisualPage(VisiblePage);
    showPcxFile(kTitlePicture, 0);
}

void showInformationScreen(const char* fileName) {
    moveTo(0, 0);
    setActivePage(BackdropPage);
    showPcxFile(fileName, 0);
    copyPage(BackdropPage, VisiblePage);
    while (keyState.spaceDown != 1) host().poll();
}

}  // namespace

void runTitleMenu() {
    setHiddenPage(WorkPage);
    setVisualPage(VisiblePage);
    setActivePage(WorkPage);
    showPcxFile(kTitlePicture, 0);
    dissolveIn(0);

    for (;;) {
        enterMenu();
        const int16_t choice = chooseEntry();
        if (choice == kQuitEntry) {
            shutdown();
        } else if (choice == kPlayEntry) {
            playRound();
        } else if (choice == kInfoAEntry) {
            showInformationScreen(kInfoPictureA);
        } else if (choice == kInfoBEntry) {
            showInformationScreen(kInfoPictureB);
        }
    }
}

}  // namespace vork
