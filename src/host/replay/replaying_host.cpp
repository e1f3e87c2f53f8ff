#include "host/replay/replaying_host.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "host/bios_ticks.h"

namespace vork {

namespace {

// The window's speaker plays what the replay made, through a queue of about
// a second; the oldest samples go when it is full.
class SampleQueue {
public:
    void push(const int16_t* s, size_t n) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < n; ++i) {
            ring_[(start_ + size_) % kSize] = s[i];
            if (size_ < kSize)
                ++size_;
            else
                start_ = (start_ + 1) % kSize;
        }
    }
    void pop(int16_t* s, int n) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int i = 0; i < n; ++i) {
            if (size_ == 0) {
                s[i] = 0;
                continue;
            }
            s[i] = ring_[start_];
            start_ = (start_ + 1) % kSize;
            --size_;
        }
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        start_ = size_ = 0;
    }

private:
    static constexpr size_t kSize = kAudioRate;
    std::mutex mutex_;
    int16_t ring_[kSize] = {};
    size_t start_ = 0;
    size_t size_ = 0;
};

SampleQueue speakerQueue;

void feedSpeaker(int16_t* samples, int count) { speakerQueue.pop(samples, count); }

// The sound of a call may not run far ahead of the time that has passed: a
// hostile file cannot keep the replay making samples for ever.
constexpr uint64_t kSoundSlackSamples = 60ull * kAudioRate;
uint64_t samplesInTicks(uint32_t ticks) {
    return static_cast<uint64_t>(ticks) * static_cast<uint64_t>(kTimerCountsPerTick) * kAudioRate /
           static_cast<uint64_t>(kTimerHertz);
}

constexpr size_t kRenderChunk = 4096;

class ReplayingHostImpl final : public ReplayingHost {
public:
    ReplayingHostImpl(Host& inner, ReplayReader reader, ReplaySinks sinks)
        : inner_(inner), reader_(std::move(reader)), sinks_(std::move(sinks)) {
        speakerQueue.clear();
    }

    ReplayStats stats() const override { return stats_; }

    bool finishedCleanly() override {
        if (aborted_) return false;
        if (outside_ || ended_) return true;
        ReplayCall call;
        std::string error;
        if (!reader_.next(call, error) && error.empty()) return true;  // cut short: all used
        if (call.kind == ReplayCall::Kind::End && error.empty()) return true;
        std::fprintf(stderr,
                     "vork: the replay is out of step at tick %u, call %llu: the program ended, "
                     "the recording holds %s (byte %zu)\n",
                     lastTick_, static_cast<unsigned long long>(stats_.calls + 1),
                     callName(call.kind), call.position);
        return false;
    }

    bool openVideo() override {
        if (outside_) return false;
        const ReplayCall call = expect(ReplayCall::Kind::OpenVideo);
        if (call.flag) inner_.openVideo();
        return call.flag;
    }
    void closeVideo() override {
        if (!outside_) expect(ReplayCall::Kind::CloseVideo);
        inner_.closeVideo();
    }
    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        if (!outside_) expect(ReplayCall::Kind::AttachScreen);
        page0_ = page0;
        palette_ = palette;
        inner_.attachScreen(page0, palette);
    }
    void setKeyHandler(KeyByteHandler handler) override {
        gameHandler_ = handler;
        if (outside_) return;
        const ReplayCall call = expect(ReplayCall::Kind::SetKeyHandler);
        if (call.flag != (handler != nullptr))
            outOfStep(call, handler != nullptr ? "setKeyHandler(on)" : "setKeyHandler(off)");
    }

    uint32_t ticks() override {
        if (outside_) return lastTick_;
        lastTick_ = expect(ReplayCall::Kind::Ticks).tick;
        return lastTick_;
    }

    void waitForTick(uint32_t tick) override {
        if (outside_) throw QuitRequest{};
        const ReplayCall call = expect(ReplayCall::Kind::Wait);
        if (call.tick != tick)
            outOfStep(call, "waitForTick(" + std::to_string(tick) + ")",
                      " waited for tick " + std::to_string(call.tick));
        ++stats_.frames;
        played(call, [&] { inner_.waitForTick(tick); });
    }
    void pass() override {
        if (outside_) throw QuitRequest{};
        const ReplayCall call = expect(ReplayCall::Kind::Pass);
        ++stats_.frames;
        played(call, [&] { inner_.pass(); });
    }
    void poll() override {
        if (outside_) throw QuitRequest{};
        const ReplayCall call = expect(ReplayCall::Kind::Poll);
        if (!sinks_.playSound) {
            played(call, [&] { inner_.poll(); });
            return;
        }
        // In the window a poll ends on the player's next event, which a
        // replay does not have: the polls keep the pace of the recorded
        // sound instead, which ran at the speed of the session's clock.
        played(call, [&] {
            const uint64_t heard = soundMade_ + call.samples;
            const uint32_t due =
                audioStartTick_ + ticksAfter(static_cast<int64_t>(heard), kAudioRate);
            const uint32_t now = inner_.ticks();
            inner_.waitForTick(due > now ? due : now);
        });
    }

    JoystickReading joystick() override {
        if (outside_) return JoystickReading{};
        return expect(ReplayCall::Kind::Joystick).stick;
    }

    bool startAudio(AudioRenderer renderer) override {
        gameRenderer_ = renderer;
        if (outside_) return false;
        const ReplayCall call = expect(ReplayCall::Kind::StartAudio);
        if (sinks_.playSound) inner_.startAudio(&feedSpeaker);
        audioStartTick_ = inner_.ticks();
        return call.flag;
    }

private:
    // The next recorded call, which must be the one the game makes now.
    ReplayCall expect(ReplayCall::Kind kind) {
        ++stats_.calls;
        ReplayCall call;
        std::string error;
        if (!reader_.next(call, error)) {
            outside_ = aborted_ = true;  // the way out makes calls of its own
            if (!error.empty()) {
                std::fprintf(stderr, "vork: the replay file is %s\n", error.c_str());
                throw HostAbort{kCannotStartExit};
            }
            std::fprintf(stderr,
                         "vork: the replay ran out at tick %u, call %llu: the game called %s "
                         "after the last record\n",
                         lastTick_, static_cast<unsigned long long>(stats_.calls), callName(kind));
            throw HostAbort{kReplayOutOfStepExit};
        }
        if (call.kind == ReplayCall::Kind::End) ended_ = true;
        if (call.kind != kind) outOfStep(call, callName(kind));
        return call;
    }

    [[noreturn]] void outOfStep(const ReplayCall& call, const std::string& asked,
                                const std::string& detail = "") {
        outside_ = aborted_ = true;
        std::fprintf(stderr,
                     "vork: the replay is out of step at tick %u, call %llu: the game called %s, "
                     "the recording holds %s%s (byte %zu)\n",
                     lastTick_, static_cast<unsigned long long>(stats_.calls), asked.c_str(),
                     callName(call.kind), detail.c_str(), call.position);
        throw HostAbort{kReplayOutOfStepExit};
    }

    // A wait, pass or poll: the inner host's, then the recorded key bytes and
    // sound of the call, the pictures asked for, and the quit if it came here.
    template <typename F>
    void played(const ReplayCall& call, F&& innerCall) {
        try {
            innerCall();
        } catch (const QuitRequest&) {
            outside_ = true;  // the window closed or the run reached its end
            throw;
        }
        for (const uint8_t b : call.keys)
            if (gameHandler_ != nullptr) gameHandler_(b);
        makeSound(call);
        takeSnapshots();
        if (call.quit) throw QuitRequest{};  // the recorded session's end: still checked
    }

    void makeSound(const ReplayCall& call) {
        if (call.samples == 0) return;
        soundMade_ += call.samples;
        if (soundMade_ > 2 * samplesInTicks(inner_.ticks()) + kSoundSlackSamples) {
            std::fprintf(stderr,
                         "vork: the replay is out of step at tick %u, call %llu: the recording "
                         "holds more sound than the time that has passed (byte %zu)\n",
                         lastTick_, static_cast<unsigned long long>(stats_.calls), call.position);
            outside_ = aborted_ = true;
            throw HostAbort{kReplayOutOfStepExit};
        }
        int16_t chunk[kRenderChunk];
        for (uint64_t left = call.samples; left > 0;) {
            const size_t n = left < kRenderChunk ? static_cast<size_t>(left) : kRenderChunk;
            if (gameRenderer_ != nullptr)
                gameRenderer_(chunk, static_cast<int>(n));
            else
                std::fill(chunk, chunk + n, int16_t{0});
            if (sinks_.samples) sinks_.samples(chunk, n);
            if (sinks_.playSound) speakerQueue.push(chunk, n);
            left -= n;
        }
    }

    void takeSnapshots() {
        if (nextSnap_ >= sinks_.snapTicks.size()) return;
        const uint32_t now = inner_.ticks();
        while (nextSnap_ < sinks_.snapTicks.size() && sinks_.snapTicks[nextSnap_] <= now) {
            if (sinks_.snapshot) sinks_.snapshot(sinks_.snapTicks[nextSnap_], page0_, palette_);
            ++nextSnap_;
        }
    }

    Host& inner_;
    ReplayReader reader_;
    ReplaySinks sinks_;
    KeyByteHandler gameHandler_ = nullptr;
    AudioRenderer gameRenderer_ = nullptr;
    const uint8_t* page0_ = nullptr;
    const uint8_t* palette_ = nullptr;
    uint32_t lastTick_ = 0;
    uint64_t soundMade_ = 0;
    uint32_t audioStartTick_ = 0;
    size_t nextSnap_ = 0;
    bool outside_ = false;  // the session was ended here, not by the recording
    bool ended_ = false;
    bool aborted_ = false;  // stopped out of step; said so already
    ReplayStats stats_;
};

}  // namespace

std::unique_ptr<ReplayingHost> makeReplayingHost(Host& inner, ReplayReader reader,
                                                 ReplaySinks sinks) {
    return std::make_unique<ReplayingHostImpl>(inner, std::move(reader), std::move(sinks));
}

}  // namespace vork
