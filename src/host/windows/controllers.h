// Joystick 1 on Windows: the first XInput controller (looked up at run time
// in whichever XInput DLL this Windows has), else the first joystick that the
// older joystick interface (joyGetPosEx) sees. Plugging in and out is noticed
// at the next reading; an empty slot is asked again only now and then,
// because asking an empty slot is slow.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/host.h"
#include "host/settings.h"

namespace vork::windows {

// One stick axis of the older interface, from its range to -32768..32767.
int16_t axisFromRange(uint32_t value, uint32_t low, uint32_t high);
// XInput's thumb Y grows upwards; the game's axis grows downwards.
int16_t downwardsAxis(int16_t upwards);

class Controllers {
public:
    explicit Controllers(const ControllerSettings& settings);
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    // `nowMs` is a millisecond clock, for spacing out the looks at empty slots.
    JoystickReading read(uint64_t nowMs);

private:
    bool readXInput(JoystickReading& r, uint64_t nowMs);
    bool readJoystick(JoystickReading& r, uint64_t nowMs);

    ControllerSettings settings_;
    using GetState = DWORD(WINAPI*)(DWORD, void*);
    HMODULE xinput_ = nullptr;
    GetState getState_ = nullptr;
    int pad_ = -1;  // the XInput slot in use
    uint64_t nextPadSearch_ = 0;
    int stick_ = -1;  // the joystick id in use
    uint64_t nextStickSearch_ = 0;
};

}  // namespace vork::windows
