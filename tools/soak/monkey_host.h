// A player made of dice: a Host that wraps the headless host, presses keys
// and moves a joystick at the game's waits and polls, and keeps count of
// what it has seen. It reads the round's state the way a player reads the
// screen, so that it sometimes aims well enough to clear waves and reach the
// fast levels; the rest of its input is random.
//
// It never quits from the title menu: whenever it holds a key that chooses
// an entry, it also holds keypad 8 (and the stick is unplugged), so the
// pointer moves up in that pass before the choice and the last entry cannot
// be chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/key_names.h"

namespace vork::soak {

struct SoakCounts {
    int64_t frames = 0;
    int64_t rounds = 0;  // rounds that ended and went back to the menu
    int64_t payloadLanded = 0, plantsLost = 0, abandoned = 0;  // how they ended
    int64_t wavesCleared = 0;
    int highestLevel = 0;
    int64_t stateChecks = 0;
    int64_t stateFaults = 0;
    std::string firstFault;
};

class MonkeyHost final : public Host {
public:
    // Ends the run (as a closed window would) once `frames` frames have run.
    // `onFrame` is called at the top of every frame after the first round
    // has begun, with the frame count.
    MonkeyHost(std::unique_ptr<Host> inner, uint32_t seed, int64_t frames,
               void (*onFrame)(int64_t frame));

    const SoakCounts& counts() const { return counts_; }

    bool openVideo() override { return inner_->openVideo(); }
    void closeVideo() override { inner_->closeVideo(); }
    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        inner_->attachScreen(page0, palette);
    }
    void setKeyHandler(KeyByteHandler handler) override;
    uint32_t ticks() override { return inner_->ticks(); }
    void waitForTick(uint32_t tick) override;
    void pass() override;
    void poll() override;
    JoystickReading joystick() override { return stick_; }
    bool startAudio(AudioRenderer renderer) override { return inner_->startAudio(renderer); }

private:
    enum class Call { None, OneTickWait, LongerWait, Pass, Poll };

    void frame();
    void menuPass();
    void pollTurn();
    void checkState();
    void aim();
    void wander();
    struct Key {
        const char* name;
        std::vector<uint8_t> press, release;  // made once: holding a key allocates nothing
        bool held = false;
    };

    Key& key(const char* name);
    void hold(const char* name, bool down);
    void releaseAll();
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng_) == 1; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::unique_ptr<Host> inner_;
    std::mt19937 rng_;
    int64_t frameTarget_;
    void (*onFrame_)(int64_t);
    KeyByteHandler handler_ = nullptr;
    std::vector<Key> keys_;
    JoystickReading stick_;
    bool stickPlugged_ = true;  // in a round; the menu always has it out
    SoakCounts counts_;

    Call last_ = Call::None;
    bool roundSeen_ = false;       // a frame has run: the round's state is live
    bool frameSinceMenu_ = false;  // a round has run since the menu was last up
    bool releaseNext_ = false;     // the menu's choice is made: let go
    int lastLevel_ = 0;
    int intentFrames_ = 0;
    bool aiming_ = false;
    bool greyKeys_ = false;
    int menuPasses_ = 0;
    int menuPlan_ = 0;
    int pollTurns_ = 0;
};

}  // namespace vork::soak
