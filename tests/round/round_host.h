// A host for driving the round in-process: a virtual clock on the BIOS tick
// that moves only when the game waits, key bytes delivered at waits and
// polls, the speaker's stream rendered as time passes (so a sound ends on
// time), and, on request, a copy of page 0 at every wait.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "display/display.h"
#include "host/headless/virtual_clock.h"
#include "host/host.h"

namespace vork::test {

struct Presentation {
    uint32_t untilTick;  // what the wait waited for
    std::vector<uint8_t> page0;
};

class RoundHost : public Host {
public:
    uint64_t now = 0;  // clock units of virtual_clock.h
    int polls = 0;
    JoystickReading stick;
    std::deque<uint8_t> pendingBytes;  // delivered at the next wait or poll
    std::function<void(RoundHost&)> onPoll;
    std::function<void(RoundHost&)> onWait;  // as a wait begins
    bool recordWaits = false;
    std::vector<Presentation> waits;

    void setTick(uint32_t t) { now = tickStart(t); }
    void press(uint8_t make) { pendingBytes.push_back(make); }
    void release(uint8_t make) { pendingBytes.push_back(static_cast<uint8_t>(make | 0x80)); }

    bool openVideo() override { return true; }
    void closeVideo() override {}
    void attachScreen(const uint8_t*, const uint8_t*) override {}
    void setKeyHandler(KeyByteHandler h) override { handler_ = h; }
    uint32_t ticks() override { return ticksAt(now); }
    void waitForTick(uint32_t t) override {
        deliver();
        if (onWait) onWait(*this);
        if (recordWaits)
            waits.push_back(
                {t, std::vector<uint8_t>(display.page[0], display.page[0] + kPageSize)});
        if (tickStart(t) > now) advance(tickStart(t));
    }
    void pass() override {
        deliver();
        advance(now + kClockUnitsPerPass);
    }
    void poll() override {
        ++polls;
        deliver();
        if (onPoll) onPoll(*this);
        advance(now + kClockUnitsPerMs);
    }
    JoystickReading joystick() override { return stick; }
    bool startAudio(AudioRenderer r) override {
        renderer_ = r;
        samplesDone_ = samplesElapsed(now);
        return false;
    }

    // The speaker's stream is no longer rendered (a playing sound never ends).
    void detachAudio() { renderer_ = nullptr; }

    void deliver() {
        while (!pendingBytes.empty()) {
            const uint8_t b = pendingBytes.front();
            pendingBytes.pop_front();
            if (handler_ != nullptr) handler_(b);
        }
    }

private:
    void advance(uint64_t to) {
        const uint64_t due = samplesElapsed(to);
        int16_t chunk[1024];
        while (renderer_ != nullptr && samplesDone_ < due) {
            const uint64_t left = due - samplesDone_;
            const int n = left < 1024 ? static_cast<int>(left) : 1024;
            renderer_(chunk, n);
            samplesDone_ += static_cast<uint64_t>(n);
        }
        now = to;
    }

    KeyByteHandler handler_ = nullptr;
    AudioRenderer renderer_ = nullptr;
    uint64_t samplesDone_ = 0;
};

}  // namespace vork::test
