// A player made of dice: a Host that wraps the headless host and presses
// keys and moves a joystick at the game's waits and polls. It reads the
// round's state the way a player reads the screen, so that it often aims
// well enough to clear waves and reach the fast levels; the rest of its
// input is random: every key of a round, the keys that do nothing, the
// sound and joystick switches, recalibrations, Esc, a stick that is pushed
// about and unplugged.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "host/host.h"
#include "host/key_names.h"

namespace vork::soak {

class MonkeyHost final : public Host {
public:
    MonkeyHost(std::unique_ptr<Host> inner, uint32_t seed);

    bool openVideo() override { return inner_->openVideo(); }
    void closeVideo() override { inner_->closeVideo(); }
    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        inner_->attachScreen(page0, palette);
    }
    void setKeyHandler(KeyByteHandler handler) override;
    uint32_t ticks() override { return inner_->ticks(); }
    // A wait of one tick is the top of a frame: the player's move.
    void waitForTick(uint32_t tick) override;
    void pass() override { inner_->pass(); }
    // A busy poll (a recalibration, the end of a sound): Space after a while.
    void poll() override;
    JoystickReading joystick() override { return stick_; }
    bool startAudio(AudioRenderer renderer) override { return inner_->startAudio(renderer); }

private:
    struct Key {
        const char* name;
        std::vector<uint8_t> press, release;  // made once: holding a key allocates nothing
        bool held = false;
    };

    void frame();
    void aim();
    void wander();
    Key& key(const char* name);
    void hold(const char* name, bool down);
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng_) == 1; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::unique_ptr<Host> inner_;
    std::mt19937 rng_;
    KeyByteHandler handler_ = nullptr;
    std::vector<Key> keys_;
    JoystickReading stick_;

    int intentFrames_ = 0;
    bool aiming_ = false;
    bool greyKeys_ = false;
    int pollTurns_ = 0;
    bool polling_ = false;
};

}  // namespace vork::soak
