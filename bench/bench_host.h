// A host that costs nothing: its clock moves only when the game waits, and
// nothing is shown, heard or pressed. What a benchmark then measures is the
// game's own work.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace vork::bench {

class QuietHost final : public Host {
public:
    bool openVideo() override { return true; }
    void closeVideo() override {}
    void attachScreen(const uint8_t*, const uint8_t*) override {}
    void setKeyHandler(KeyByteHandler) override {}
    uint32_t ticks() override { return tick_; }
    void waitForTick(uint32_t tick) override {
        if (tick > tick_) tick_ = tick;
    }
    void pass() override {}
    void poll() override { ++tick_; }
    JoystickReading joystick() override { return {}; }
    bool startAudio(AudioRenderer) override { return false; }

private:
    uint32_t tick_ = 0;
};

}  // namespace vork::bench
