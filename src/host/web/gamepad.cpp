#include "host/web/gamepad.h"

#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "host/controller_axes.h"
#include "host/controller_buttons.h"

namespace vork {

namespace {

int16_t axisValue(double v) {
    // The comparison is negated because NaN fails every ordering test and would slip past a plain
    // v < -1.0.
    if (!(v >= -1.0)) v = -1.0;  // also NaN
    if (v > 1.0) v = 1.0;
    const long scaled = std::lround(v * 32767.0);
    return static_cast<int16_t>(scaled < -32768 ? -32768 : scaled);
}

// An index beyond the buttons the pad reports counts as released.
bool held(const EmscriptenGamepadEvent& pad, int button) {
    return button < pad.numButtons && pad.digitalButton[button] != 0;
}

// The standard layout's index of each of the settings' buttons (in the
// order of PadButton); a pad of another layout numbers them as a plain
// joystick does.
constexpr int kStandardButton[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 6, 7, 16};

bool buttonHeld(const EmscriptenGamepadEvent& pad, bool standard, PadButton button) {
    if (!standard) return held(pad, plainJoystickButton(button));
    const int at = kStandardButton[static_cast<int>(button)];
    // The triggers are analogue: held once pulled more than half way.
    if (button == PadButton::LT || button == PadButton::RT)
        return at < pad.numButtons && pad.analogButton[at] > 0.5;
    return held(pad, at);
}

}  // namespace

JoystickReading readGamepad(const ControllerSettings& controller) {
    JoystickReading reading;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return reading;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        if (!pad.connected) continue;
        reading.attached = true;
        const uint8_t deadZone = controller.deadZonePercent;
        const int16_t stickX =
            pad.numAxes >= 2 ? axisWithDeadZone(axisValue(pad.axis[0]), deadZone) : int16_t{0};
        const int16_t stickY =
            pad.numAxes >= 2 ? axisWithDeadZone(axisValue(pad.axis[1]), deadZone) : int16_t{0};
        // The d-pad of the standard layout: buttons 12 to 15 (up, down,
        // left, right); other layouts number their buttons as they please.
        const bool standard = std::strcmp(pad.mapping, "standard") == 0;
        reading.axisX = axisWithPad(stickX, standard && held(pad, 14), standard && held(pad, 15));
        reading.axisY = axisWithPad(stickY, standard && held(pad, 12), standard && held(pad, 13));
        reading.buttons = gameButtons(controller.aimButton, controller.fireButton,
                                      [&](PadButton b) { return buttonHeld(pad, standard, b); });
        break;
    }
    return reading;
}

}  // namespace vork
