#include "host/web/gamepad.h"

#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "host/controller_axes.h"

namespace vork {

namespace {

int16_t axisValue(double v) {
    if (!(v >= -1.0)) v = -1.0;  // also NaN
    if (v > 1.0) v = 1.0;
    const long scaled = std::lround(v * 32767.0);
    return static_cast<int16_t>(scaled < -32768 ? -32768 : scaled);
}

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
        const int16_t stickX = pad.numAxes >= 2 ? axisValue(pad.axis[0]) : int16_t{0};
        const int16_t stickY = pad.numAxes >= 2 ? axisValue(pad.axis[1]) : int16_t{0};
        // The d-pad of the standard layout: buttons 12 to 15 (up, down,
        // left, right); other layouts number their buttons as they please.
        const bool standard = std::strcmp(pad.mapping, "standard") == 0;
        reading.axisX = axisWithPad(stickX, standard && held(pad, 14), standard && held(pad, 15));
        reading.axisY = axisWithPad(stickY, standard && held(pad, 12), standard && held(pad, 13));
        if (held(pad, 0)) reading.buttons |= 1;
        if (held(pad, 1)) reading.buttons |= 2;
        break;
    }
    return reading;
}

}  // namespace vork
