// A host for driving the round in-process: the real headless host (its
// virtual clock, the speaker's stream rendered as time passes, so that a
// sound ends on time), wrapped so that a test can set the clock, hand key
// bytes in at the next wait or poll, hold the joystick, watch the waits and
// polls, and, on request, keep a copy of page 0 at every wait.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/display.h"
#include "host/headless/headless_host.h"
#include "host/headless/virtual_clock.h"
#include "host/host.h"

namespace vork::test {

struct Presentation {
    uint32_t untilTick;  // what the wait waited for
    std::vector<uint8_t> page0;
};

class RoundHost : public Host {
public:
    int polls = 0;
    JoystickReading stick;
    std::deque<uint8_t> pendingBytes;  // delivered at the next wait or poll
    std::function<void(RoundHost&)> onPoll;
    std::function<void(RoundHost&)> onWait;  // as a wait begins
    bool recordWaits = false;
    std::vector<Presentation> waits;

    RoundHost() : inner_(makeInner()) {}

    // The clock in the units of virtual_clock.h.
    uint64_t now() const { return inner_->clock(); }
    void setTick(uint32_t t) { inner_->setClock(tickStart(t)); }
    void press(uint8_t make) { pendingBytes.push_back(make); }
    void release(uint8_t make) { pendingBytes.push_back(static_cast<uint8_t>(make | 0x80)); }

    bool openVideo() override { return inner_->openVideo(); }
    void closeVideo() override { inner_->closeVideo(); }
    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        inner_->attachScreen(page0, palette);
    }
    void setKeyHandler(KeyByteHandler h) override {
        handler_ = h;
        inner_->setKeyHandler(h);
    }
    uint32_t ticks() override { return inner_->ticks(); }
    void waitForTick(uint32_t t) override {
        deliver();
        if (onWait) onWait(*this);
        if (recordWaits)
            waits.push_back(
                {t, std::vector<uint8_t>(display.page[0], display.page[0] + kPageSize)});
        inner_->waitForTick(t);
    }
    void pass() override {
        deliver();
        inner_->pass();
    }
    void poll() override {
        ++polls;
        deliver();
        if (onPoll) onPoll(*this);
        inner_->poll();
    }
    JoystickReading joystick() override { return stick; }
    bool startAudio(AudioRenderer r) override { return inner_->startAudio(r); }

    void deliver() {
        while (!pendingBytes.empty()) {
            const uint8_t b = pendingBytes.front();
            pendingBytes.pop_front();
            if (handler_ != nullptr) handler_(b);
        }
    }

private:
    // No script, no files, and no end of the run.
    static std::unique_ptr<HeadlessHost> makeInner() {
        HeadlessOptions options;
        options.maxTicks = std::numeric_limits<uint32_t>::max();
        std::string error;
        std::unique_ptr<HeadlessHost> host = makeHeadlessHost(options, error);
        if (host == nullptr) throw std::runtime_error("no headless host: " + error);
        return host;
    }

    std::unique_ptr<HeadlessHost> inner_;
    KeyByteHandler handler_ = nullptr;
};

}  // namespace vork::test
