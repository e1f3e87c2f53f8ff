/*
 * Keeps one SDL input device open and turns its present state into the game's joystick reading. A
 * device that SDL knows as a game controller is read through the controller calls, any other by
 * plain axis, hat and button numbers; both ways meet in axisWithPad and gameButtons. A non-null
 * joystick_ marks a device as open: openFirst then does nothing, so handleEvent closes a removed
 * device before it looks for another.
 */
#include "host/sdl/game_pad.h"

#include "host/controller_axes.h"
#include "host/controller_buttons.h"

namespace vork::sdl {

bool GamePad::open(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex)) {
        controller_ = SDL_GameControllerOpen(deviceIndex);
        if (controller_ != nullptr) joystick_ = SDL_GameControllerGetJoystick(controller_);
    }
    // Also the second try for a game controller that SDL could not open as one.
    if (joystick_ == nullptr) joystick_ = SDL_JoystickOpen(deviceIndex);
    if (joystick_ == nullptr) {
        close();
        return false;
    }
    // The device index shifts as devices come and go; the instance id stays with this device, and
    // removal events name it.
    instance_ = SDL_JoystickInstanceID(joystick_);
    return true;
}

void GamePad::openFirst() {
    if (joystick_ != nullptr || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (open(i)) {
            // Read the device now: the first detection at start-up comes
            // before any wait has pumped events.
            SDL_JoystickUpdate();
            return;
        }
    }
}

void GamePad::close() {
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);  // closes its joystick too
    } else if (joystick_ != nullptr) {
        SDL_JoystickClose(joystick_);
    }
    // Back to the unopened state: openFirst may open again, and a second close does nothing.
    controller_ = nullptr;
    joystick_ = nullptr;
    instance_ = -1;
}

void GamePad::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // A controller's removal arrives as both event types. Whichever comes second no longer
            // matches instance_, so the device that took over stays open.
            if (joystick_ != nullptr && event.jdevice.which == instance_) {
                close();
                openFirst();  // another device that is still plugged in takes over
            }
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            openFirst();
            break;
        default:
            break;
    }
}

bool GamePad::controllerButtonHeld(PadButton button) const {
    // SDL's button for each PadButton, in its order; the triggers are axes.
    static constexpr SDL_GameControllerButton kButtons[] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        SDL_CONTROLLER_BUTTON_INVALID,
        SDL_CONTROLLER_BUTTON_INVALID,
        SDL_CONTROLLER_BUTTON_GUIDE,
    };
    constexpr int32_t kTriggerFull = 32767;
    // The triggers must return before the table lookup: their entries are INVALID and only keep
    // the later ones in place.
    if (button == PadButton::LT)
        return triggerHeld(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                           kTriggerFull);
    if (button == PadButton::RT)
        return triggerHeld(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
                           kTriggerFull);
    return SDL_GameControllerGetButton(controller_, kButtons[static_cast<size_t>(button)]) != 0;
}

JoystickReading GamePad::reading() const {
    JoystickReading r;
    // An unplugged device stays open until its removal event is handled; until then it reads as
    // absent here.
    if (joystick_ == nullptr || !SDL_JoystickGetAttached(joystick_)) return r;
    r.attached = true;
    const uint8_t deadZone = settings_.deadZonePercent;
    if (controller_ != nullptr) {
        SDL_GameController* c = controller_;
        auto button = [c](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(c, b) != 0;
        };
        auto stick = [c, deadZone](SDL_GameControllerAxis a) {
            return axisWithDeadZone(SDL_GameControllerGetAxis(c, a), deadZone);
        };
        r.axisX =
            axisWithPad(stick(SDL_CONTROLLER_AXIS_LEFTX), button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                        button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
        r.axisY =
            axisWithPad(stick(SDL_CONTROLLER_AXIS_LEFTY), button(SDL_CONTROLLER_BUTTON_DPAD_UP),
                        button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        r.buttons = gameButtons(settings_.aimButton, settings_.fireButton,
                                [this](PadButton b) { return controllerButtonHeld(b); });
        return r;
    }
    SDL_Joystick* j = joystick_;
    auto axis = [j, deadZone](int a) {
        // An axis the device lacks reads as centred: with one axis, 1 > 1 fails for axis 1, so it
        // gives 0.
        return axisWithDeadZone(SDL_JoystickNumAxes(j) > a ? SDL_JoystickGetAxis(j, a) : 0,
                                deadZone);
    };
    // Hat directions are bits, and a diagonal sets two: left and up together move both axes.
    const Uint8 hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
    r.axisX = axisWithPad(axis(0), (hat & SDL_HAT_LEFT) != 0, (hat & SDL_HAT_RIGHT) != 0);
    r.axisY = axisWithPad(axis(1), (hat & SDL_HAT_UP) != 0, (hat & SDL_HAT_DOWN) != 0);
    r.buttons = gameButtons(settings_.aimButton, settings_.fireButton, [j](PadButton b) {
        const int index = plainJoystickButton(b);
        // Button numbers start at 0, so a device with four buttons has no index 4: 4 > 4 fails and
        // the button counts as not held.
        return SDL_JoystickNumButtons(j) > index && SDL_JoystickGetButton(j, index) != 0;
    });
    return r;
}

}  // namespace vork::sdl
