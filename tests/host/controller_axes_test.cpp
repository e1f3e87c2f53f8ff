// A controller's d-pad wins over its stick, axis by axis, on every back end.
#include "host/controller_axes.h"

#include <gtest/gtest.h>

namespace vork {
namespace {

TEST(ControllerAxes, TheDPadHeldOneWayWinsOverTheStick) {
    const struct {
        int16_t stick;
        bool padNegative;
        bool padPositive;
        int16_t axis;
    } cases[] = {
        {0, false, false, 0},           // neither: the stick at rest
        {12000, false, false, 12000},   // neither: the stick where it is
        {0, true, false, -32768},       // left (or up) all the way
        {0, false, true, 32767},        // right (or down) all the way
        {32767, true, false, -32768},   // the pad against the stick: the pad
        {-32768, false, true, 32767},   // the same the other way
        {-20000, true, false, -32768},  // both the same way: all the way
        {-20000, true, true, -20000},   // both ways at once say nothing
        {0, true, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(axisWithPad(c.stick, c.padNegative, c.padPositive), c.axis)
            << c.stick << " " << c.padNegative << " " << c.padPositive;
    }
}

}  // namespace
}  // namespace vork
