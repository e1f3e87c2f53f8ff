// A host for unit tests: a virtual clock that only moves when the game waits,
// with counters of what was asked of it.
#pragma once

#include <cstdint>
#include <deque>

#include "host/host.h"

namespace vork::test {

class FakeHost : public Host {
public:
    bool videoOk = true;
    int passes = 0;
    int polls = 0;
    uint32_t tick = 0;
    int pollsPerTick = 55;  // about 1 ms a poll
    JoystickReading stick;
    std::deque<uint8_t> pendingBytes;  // delivered at the next wait or poll
    KeyByteHandler handler = nullptr;
    AudioRenderer renderer = nullptr;
    const uint8_t* page0 = nullptr;
    const uint8_t* palette = nullptr;

    bool openVideo() override { return videoOk; }
    void closeVideo() override {}
    void attachScreen(const uint8_t* p, const uint8_t* pal) override {
        page0 = p;
        palette = pal;
    }
    void setKeyHandler(KeyByteHandler h) override { handler = h; }
    uint32_t ticks() override { return tick; }
    void waitForTick(uint32_t t) override {
        deliver();
        if (tick < t) tick = t;
    }
    void pass() override {
        ++passes;
        deliver();
    }
    void poll() override {
        ++polls;
        deliver();
        if (polls % pollsPerTick == 0) ++tick;
    }
    JoystickReading joystick() override { return stick; }
    bool startAudio(AudioRenderer r) override {
        renderer = r;
        return false;
    }

    void deliver() {
        while (!pendingBytes.empty()) {
            uint8_t b = pendingBytes.front();
            pendingBytes.pop_front();
            if (handler) handler(b);
        }
    }
};

// Installs a FakeHost for the lifetime of the object.
struct ScopedFakeHost {
    FakeHost fake;
    ScopedFakeHost() { setHost(&fake); }
    ~ScopedFakeHost() { setHost(nullptr); }
};

}  // namespace vork::test
