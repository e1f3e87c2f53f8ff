#include "input/joystick.h"

#include "host/host.h"
#include "input/directions.h"

namespace vork {

namespace {

// The thresholds of joystick 1, in game-port timing counts.
struct Calibration {
    bool calibrated = false;
    int32_t left = 0;
    int32_t right = 0;
    int32_t up = 0;
    int32_t down = 0;
};

Calibration calibration;

constexpr uint8_t kEnterKey = 0x0D;

// A device axis stands for a timing count of 10..1010, 510 at rest:
// 510 + a * 500 / 32768, rounded to nearest (halves upward).
int32_t timingCount(int16_t axis) { return 510 + ((int32_t{axis} * 500 + 16384) >> 15); }

// -1 below the low threshold, +1 above the high one, 0 from one to the other.
int axisDirection(int32_t count, int32_t low, int32_t high) {
    if (count < low) return -1;
    if (count > high) return 1;
    return 0;
}

}  // namespace

int16_t initJoystick(int16_t n) {
    if (n != 1) return -1;
    JoystickReading reading = host().joystick();
    if (!reading.attached) return -1;  // the old calibration stays in force
    int32_t cx = timingCount(reading.axisX);
    int32_t cy = timingCount(reading.axisY);
    calibration.calibrated = true;
    calibration.left = cx / 2;
    calibration.right = cx + cx / 2;
    calibration.up = cy / 2;
    calibration.down = cy + cy / 2;
    return 0;
}

int16_t joystickButtons(int16_t n) {
    if (n != 1) return 0;
    JoystickReading reading = host().joystick();
    if (!reading.attached) return 0;
    return static_cast<int16_t>(reading.buttons & 3);
}

void joystickKeys(int16_t n, uint8_t& key, uint8_t& direction) {
    key = 0;
    direction = 0;
    if (n != 1 || !calibration.calibrated) return;
    JoystickReading reading = host().joystick();
    // A stick unplugged after calibration reads as centred with no button,
    // so nothing moves or fires on its own until it comes back.
    if (!reading.attached) return;
    if ((reading.buttons & 3) != 0) key = kEnterKey;
    int dx = axisDirection(timingCount(reading.axisX), calibration.left, calibration.right);
    int dy = axisDirection(timingCount(reading.axisY), calibration.up, calibration.down);
    if (dx == 0 && dy == 0) return;
    direction = kKeypadMakeCode[directionOf(dx, dy)];
}

void resetJoystickCalibration() { calibration = Calibration{}; }

}  // namespace vork
