/*
 * Polls one controller per reading and turns it into the game's axes and buttons, trying XInput
 * first and the older joystick interface only when that yields nothing. Each path remembers the
 * slot that last answered and keeps to it until a call fails, which triggers a new search in the
 * same reading. While a path has no slot, its searches are spaced by kSearchEveryMs on the
 * caller's clock. Both paths put their axes through the same dead zone and pad merge, and answer
 * gameButtons through a lambda that tests one button.
 */
#include "host/windows/controllers.h"

#include <mmsystem.h>
#include <xinput.h>

#include <cstdint>
#include <initializer_list>

#include "host/controller_axes.h"
#include "host/controller_buttons.h"

namespace vork::windows {

namespace {

constexpr uint64_t kSearchEveryMs = 1000;

}  // namespace

int16_t axisFromRange(uint32_t value, uint32_t low, uint32_t high) {
    // An empty or inverted range reads as centred, which also keeps the division below from a zero
    // divisor.
    if (high <= low) return 0;
    if (value <= low) return kAxisFullNegative;
    if (value >= high) return kAxisFullPositive;
    // The product needs 64 bits. With a range of 0 to 1023, value 512 gives 512 * 65535 / 1023 =
    // 32799, less 32768 is 31, just off centre.
    const int64_t scaled = static_cast<int64_t>(value - low) * 65535 / (high - low) - 32768;
    return static_cast<int16_t>(scaled);
}

int16_t downwardsAxis(int16_t upwards) {
    // Negating -32768 gives 32768, one more than int16_t holds, so that end is mapped by hand.
    return upwards == kAxisFullNegative ? kAxisFullPositive : static_cast<int16_t>(-upwards);
}

Controllers::Controllers(const ControllerSettings& settings) : settings_(settings) {
    // Newest first; 9.1.0 is on every Windows from Vista on.
    for (const wchar_t* dll : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        xinput_ = LoadLibraryW(dll);
        if (xinput_ != nullptr) break;
    }
    // Without a DLL or its export getState_ stays null, and readXInput then gives up at once,
    // leaving the older interface.
    if (xinput_ != nullptr)
        getState_ = reinterpret_cast<GetState>(
            reinterpret_cast<void*>(GetProcAddress(xinput_, "XInputGetState")));
}

Controllers::~Controllers() {
    if (xinput_ != nullptr) FreeLibrary(xinput_);
}

JoystickReading Controllers::read(uint64_t nowMs) {
    JoystickReading r;
    // Both readers fill r only once they are sure to succeed, so a failed XInput try hands
    // readJoystick an untouched reading.
    if (readXInput(r, nowMs)) return r;
    if (readJoystick(r, nowMs)) return r;
    return JoystickReading{};
}

bool Controllers::readXInput(JoystickReading& r, uint64_t nowMs) {
    if (getState_ == nullptr) return false;
    XINPUT_STATE state = {};
    // This call is both the check that the pad is still there and the reading itself: on success
    // `state` is used below.
    if (pad_ >= 0 && getState_(static_cast<DWORD>(pad_), &state) != ERROR_SUCCESS) {
        pad_ = -1;  // unplugged: look for another one at once
        nextPadSearch_ = 0;
    }
    if (pad_ < 0) {
        if (nowMs < nextPadSearch_) return false;
        nextPadSearch_ = nowMs + kSearchEveryMs;
        // Stops at the first slot that answers, with that slot's reading already in `state`.
        for (DWORD i = 0; i < XUSER_MAX_COUNT && pad_ < 0; ++i) {
            if (getState_(i, &state) == ERROR_SUCCESS) pad_ = static_cast<int>(i);
        }
        if (pad_ < 0) return false;
    }
    const XINPUT_GAMEPAD& g = state.Gamepad;
    const WORD b = g.wButtons;
    r.attached = true;
    const uint8_t deadZone = settings_.deadZonePercent;
    r.axisX =
        axisWithPad(axisWithDeadZone(g.sThumbLX, deadZone), (b & XINPUT_GAMEPAD_DPAD_LEFT) != 0,
                    (b & XINPUT_GAMEPAD_DPAD_RIGHT) != 0);
    r.axisY = axisWithPad(axisWithDeadZone(downwardsAxis(g.sThumbLY), deadZone),
                          (b & XINPUT_GAMEPAD_DPAD_UP) != 0, (b & XINPUT_GAMEPAD_DPAD_DOWN) != 0);
    // XInput's bit for each PadButton; the triggers are their own bytes, and
    // XInputGetState never reports Guide.
    static constexpr WORD kBits[] = {XINPUT_GAMEPAD_A,
                                     XINPUT_GAMEPAD_B,
                                     XINPUT_GAMEPAD_X,
                                     XINPUT_GAMEPAD_Y,
                                     XINPUT_GAMEPAD_LEFT_SHOULDER,
                                     XINPUT_GAMEPAD_RIGHT_SHOULDER,
                                     XINPUT_GAMEPAD_BACK,
                                     XINPUT_GAMEPAD_START,
                                     XINPUT_GAMEPAD_LEFT_THUMB,
                                     XINPUT_GAMEPAD_RIGHT_THUMB,
                                     0,
                                     0,
                                     0};
    // kBits is indexed by PadButton's value, so its order must follow the enum. A zero entry never
    // reads as held; LT and RT are answered before the lookup.
    r.buttons = gameButtons(settings_.aimButton, settings_.fireButton, [&g, b](PadButton p) {
        if (p == PadButton::LT) return triggerHeld(g.bLeftTrigger, 255);
        if (p == PadButton::RT) return triggerHeld(g.bRightTrigger, 255);
        return (b & kBits[static_cast<size_t>(p)]) != 0;
    });
    return true;
}

bool Controllers::readJoystick(JoystickReading& r, uint64_t nowMs) {
    JOYINFOEX info = {};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    if (stick_ >= 0 && joyGetPosEx(static_cast<UINT>(stick_), &info) != JOYERR_NOERROR) {
        stick_ = -1;
        nextStickSearch_ = 0;
    }
    if (stick_ < 0) {
        if (nowMs < nextStickSearch_) return false;
        nextStickSearch_ = nowMs + kSearchEveryMs;
        // This counts the slots the driver supports, not the joysticks plugged in, so each id has
        // to be asked.
        const UINT count = joyGetNumDevs();
        for (UINT id = 0; id < count && id < 16 && stick_ < 0; ++id) {
            info = JOYINFOEX{};
            info.dwSize = sizeof info;
            info.dwFlags = JOY_RETURNALL;
            if (joyGetPosEx(id, &info) == JOYERR_NOERROR) stick_ = static_cast<int>(id);
        }
        if (stick_ < 0) return false;
    }
    JOYCAPSW caps = {};
    // Without the device's own limits the full 16-bit range is assumed; limits left at zero would
    // make axisFromRange report every position as centred.
    if (joyGetDevCapsW(static_cast<UINT>(stick_), &caps, sizeof caps) != JOYERR_NOERROR) {
        caps.wXmin = caps.wYmin = 0;
        caps.wXmax = caps.wYmax = 65535;
    }
    const DWORD pov = info.dwPOV;
    const bool centred = pov == JOY_POVCENTERED || pov > 35999;
    // A sector whose start exceeds its end wraps through 0: up is 31500 to 4500, so 0 and 35000
    // both match. The bounds are inclusive, so 4500 counts as up and right together.
    auto towards = [pov, centred](DWORD from, DWORD to) {  // hundredths of a degree
        return !centred && (from < to ? pov >= from && pov <= to : pov >= from || pov <= to);
    };
    r.attached = true;
    const uint8_t deadZone = settings_.deadZonePercent;
    r.axisX =
        axisWithPad(axisWithDeadZone(axisFromRange(info.dwXpos, caps.wXmin, caps.wXmax), deadZone),
                    towards(22500, 31500), towards(4500, 13500));
    r.axisY =
        axisWithPad(axisWithDeadZone(axisFromRange(info.dwYpos, caps.wYmin, caps.wYmax), deadZone),
                    towards(31500, 4500), towards(13500, 22500));
    const DWORD held = info.dwButtons;
    r.buttons = gameButtons(settings_.aimButton, settings_.fireButton, [held](PadButton p) {
        return (held >> plainJoystickButton(p) & 1) != 0;
    });
    return true;
}

}  // namespace vork::windows
