/*
 * Samples the browser's gamepads afresh on each call and turns the first connected one into a
 * joystick reading. The stick axes are written first so that a held d-pad button can overwrite
 * them. A failed sample gives the default reading.
 */
#include "host/web/gamepad.h"

#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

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

}  // namespace

JoystickReading readGamepad() {
    JoystickReading reading;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return reading;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        if (!pad.connected) continue;
        reading.attached = true;
        if (pad.numAxes >= 2) {
            reading.axisX = axisValue(pad.axis[0]);
            reading.axisY = axisValue(pad.axis[1]);
        }
        if (std::strcmp(pad.mapping, "standard") == 0) {
            // The d-pad of the standard layout: buttons 12 to 15.
            if (held(pad, 12)) reading.axisY = -32768;
            if (held(pad, 13)) reading.axisY = 32767;
            if (held(pad, 14)) reading.axisX = -32768;
            if (held(pad, 15)) reading.axisX = 32767;
        }
        if (held(pad, 0)) reading.buttons |= 1;
        if (held(pad, 1)) reading.buttons |= 2;
        // Later pads are ignored, even if this one is idle.
        break;
    }
    return reading;
}

}  // namespace vork
