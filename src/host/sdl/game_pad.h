// Joystick 1: the first game controller or joystick that SDL sees, followed
// as devices come and go.
#pragma once

#include <SDL.h>

#include "host/host.h"

namespace vork::sdl {

class GamePad {
public:
    GamePad() = default;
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

    SDL_GameController* controller_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;  // the controller's own, or a plain joystick
    SDL_JoystickID instance_ = -1;
};

}  // namespace vork::sdl
