// Joystick 1: the first game controller or joystick that SDL sees, followed
// as devices come and go, its buttons and stick read as the settings say.
#pragma once

#include <SDL.h>

#include "host/host.h"
#include "host/settings.h"

namespace vork::sdl {

class GamePad {
public:
    explicit GamePad(const ControllerSettings& settings) : settings_(settings) {}
    GamePad(const GamePad&) = delete;
    GamePad& operator=(const GamePad&) = delete;
    ~GamePad() { close(); }

    // Opens the first device present, if none is open yet.
    void openFirst();
    void close();
    // Device added or removed; other events are ignored.
    void handleEvent(const SDL_Event& event);

    JoystickReading reading() const;

private:
    bool open(int deviceIndex);
    bool controllerButtonHeld(PadButton button) const;

    ControllerSettings settings_;
    SDL_GameController* controller_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;  // the controller's own, or a plain joystick
    SDL_JoystickID instance_ = -1;
};

}  // namespace vork::sdl
