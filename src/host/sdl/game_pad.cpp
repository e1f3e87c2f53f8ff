#include "host/sdl/game_pad.h"

#include "host/controller_axes.h"

namespace vork::sdl {

bool GamePad::open(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex)) {
        controller_ = SDL_GameControllerOpen(deviceIndex);
        if (controller_ != nullptr) joystick_ = SDL_GameControllerGetJoystick(controller_);
    }
    if (joystick_ == nullptr) joystick_ = SDL_JoystickOpen(deviceIndex);
    if (joystick_ == nullptr) {
        close();
        return false;
    }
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
    controller_ = nullptr;
    joystick_ = nullptr;
    instance_ = -1;
}

void GamePad::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED:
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

JoystickReading GamePad::reading() const {
    JoystickReading r;
    if (joystick_ == nullptr || !SDL_JoystickGetAttached(joystick_)) return r;
    r.attached = true;
    if (controller_ != nullptr) {
        SDL_GameController* c = controller_;
        auto button = [c](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(c, b) != 0;
        };
        r.axisX = axisWithPad(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                              button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                              button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
        r.axisY = axisWithPad(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY),
                              button(SDL_CONTROLLER_BUTTON_DPAD_UP),
                              button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        if (button(SDL_CONTROLLER_BUTTON_A)) r.buttons |= 1;
        if (button(SDL_CONTROLLER_BUTTON_B)) r.buttons |= 2;
        return r;
    }
    SDL_Joystick* j = joystick_;
    const int16_t x = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
    const int16_t y = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
    const Uint8 hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
    r.axisX = axisWithPad(x, (hat & SDL_HAT_LEFT) != 0, (hat & SDL_HAT_RIGHT) != 0);
    r.axisY = axisWithPad(y, (hat & SDL_HAT_UP) != 0, (hat & SDL_HAT_DOWN) != 0);
    if (SDL_JoystickNumButtons(j) > 0 && SDL_JoystickGetButton(j, 0) != 0) r.buttons |= 1;
    if (SDL_JoystickNumButtons(j) > 1 && SDL_JoystickGetButton(j, 1) != 0) r.buttons |= 2;
    return r;
}

}  // namespace vork::sdl
