#include "host/replay/replaying_host.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "host/bios_ticks.h"
#include "host/pass_schedule.h"
#include "host/quit_signals.h"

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
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return size_;
    }

private:
    static constexpr size_t kSize = kAudioRate;
    std::mutex mutex_;
    int16_t ring_[kSize] = {};
    size_t start_ = 0;
    size_t size_ = 0;
};

// Global because feedSpeaker gets no pointer to a host. All replaying hosts share it, so a new one
// empties it in its constructor.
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

// How far the window's speaker queue is kept ahead of what the speaker
// plays, in polls; and how long closing the window may wait for the queue
// to be played out, past the time the queue holds.
constexpr uint32_t kSpeakerLeadTicks = 1;
constexpr uint32_t kDrainSlackTicks = 4;

class ReplayingHostImpl final : public ReplayingHost {
public:
    ReplayingHostImpl(Host& inner, ReplayReader reader, ReplaySinks sinks)
        : inner_(inner), reader_(std::move(reader)), sinks_(std::move(sinks)) {
        speakerQueue.clear();
    }

    ReplayStats stats() const override {
        ReplayStats stats = stats_;
        stats.endTick = inner_.ticks();
        stats.snapsNotReached.assign(sinks_.snapTicks.begin() + static_cast<long>(nextSnap_),
                                     sinks_.snapTicks.end());
        return stats;
    }

    // The run is over: it ended cleanly when the recording ends here too
    // and the session it holds ended as this one did. A run stopped on this
    // side (its own --max-ticks, a signal, the window closed) is not held to
    // the rest of the recording.
    bool finishedCleanly() override {
        if (aborted_) return false;
        if (outside_) return true;
        ReplayCall call;
        std::string error;
        if (!reader_.next(call, error)) {
            if (!error.empty()) {
                std::fprintf(stderr, "vork: the replay file is %s\n", error.c_str());
            } else {
                std::fprintf(stderr, "vork: the replay ran out at tick %u, call %llu: %s\n",
                             inner_.ticks(), static_cast<unsigned long long>(stats_.calls + 1),
                             ranOutWhy().c_str());
            }
            return false;
        }
        if (call.kind != ReplayCall::Kind::End) {
            std::fprintf(stderr,
                         "vork: the replay is out of step at tick %u, call %llu: the program "
                         "ended, the recording holds %s (byte %llu)\n",
                         lastTick_, static_cast<unsigned long long>(stats_.calls + 1),
                         callName(call.kind), static_cast<unsigned long long>(call.position));
            return false;
        }
        if (reader_.cut()) {
            // The end mark came, but not the sum of its block.
            std::fprintf(stderr, "vork: the replay ran out at tick %u: %s\n", inner_.ticks(),
                         ranOutWhy().c_str());
            return false;
        }
        const ReplayDigest played{soundSum_, lastPicture_};
        if (call.digest == played) return true;
        std::fprintf(
            stderr,
            "vork: the replay ended otherwise than its recording at tick %u: %s (the "
            "end mark at byte %llu)\n",
            lastTick_,
            call.digest.sound != played.sound
                ? (call.digest.picture != played.picture ? "its sound and its last picture differ"
                                                         : "its sound differs")
                : "its last picture differs",
            static_cast<unsigned long long>(call.position));
        return false;
    }

    bool openVideo() override {
        if (outside_) return false;
        const ReplayCall call = expect(ReplayCall::Kind::OpenVideo);
        if (call.flag) inner_.openVideo();
        makeSound(call);
        return call.flag;
    }
    void closeVideo() override {
        lastPicture_ = pictureSum(page0_, palette_);
        if (outside_) {
            inner_.closeVideo();
            return;
        }
        const ReplayCall call = expect(ReplayCall::Kind::CloseVideo);
        makeSound(call);  // what the stream made while the window closed
        playOut();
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
        played(call, [&] { inner_.waitForTick(onInnerClock(tick)); });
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
        // sound instead, which ran at the speed of the session's clock (the
        // call's own sound is made by then), ending a tick before the
        // speaker has played it all, so that the next poll's sound follows
        // with no gap.
        // A poll that comes too late to catch up (the program was stopped, the
        // machine stalled) starts that pace afresh from now, as the live
        // game's passes do, instead of racing through the sound it missed.
        played(call, [&] {
            const uint32_t now = inner_.ticks();
            uint32_t due =
                audioStartTick_ +
                ticksAfter(static_cast<int64_t>(soundMade_ - soundPacedFrom_), kAudioRate);
            if (tooLate(now, due)) {
                audioStartTick_ = due = now;
                soundPacedFrom_ = soundMade_;
            }
            inner_.waitForTick(due > now + kSpeakerLeadTicks ? due - kSpeakerLeadTicks : now);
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
        makeSound(call);
        return call.flag;
    }

private:
    // Whether `now` on the inner clock is too far past the tick `due` to
    // catch up, by the live game's rule for its passes.
    static bool tooLate(uint32_t now, uint32_t due) {
        const auto late = static_cast<int32_t>(now - due);
        return late > 0 &&
               tooLateToCatchUp(static_cast<int64_t>(late) * kTimerCountsPerTick, kTimerHertz);
    }

    // A recorded tick on the inner clock. In the window that clock runs on
    // while the program is stopped (Ctrl+Z) or the machine stalls: a wait
    // too late to catch up starts the replay's pace afresh, waiting as long
    // from now as the session waited from its last tick, as the live game
    // does. A headless replay's clock is the recording's own.
    uint32_t onInnerClock(uint32_t tick) {
        if (!sinks_.playSound) return tick;
        const uint32_t now = inner_.ticks();
        if (tooLate(now, tick + ticksAhead_)) ticksAhead_ = now - lastTick_;
        return tick + ticksAhead_;
    }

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
                         "vork: the replay ran out at tick %u, call %llu: the game called %s; %s\n",
                         inner_.ticks(), static_cast<unsigned long long>(stats_.calls),
                         callName(kind), ranOutWhy().c_str());
            throw HostAbort{kReplayOutOfStepExit};
        }
        if (call.kind != kind) outOfStep(call, callName(kind));
        return call;
    }

    std::string ranOutWhy() const {
        if (reader_.cut())
            return "the recording is cut short inside the block at byte " +
                   std::to_string(reader_.cutAt());
        return "the recording ends there without its end mark";
    }

    [[noreturn]] void outOfStep(const ReplayCall& call, const std::string& asked,
                                const std::string& detail = "") {
        outside_ = aborted_ = true;
        std::fprintf(stderr,
                     "vork: the replay is out of step at tick %u, call %llu: the game called %s, "
                     "the recording holds %s%s (byte %llu)\n",
                     lastTick_, static_cast<unsigned long long>(stats_.calls), asked.c_str(),
                     callName(call.kind), detail.c_str(),
                     static_cast<unsigned long long>(call.position));
        throw HostAbort{kReplayOutOfStepExit};
    }

    // A wait, pass or poll: the inner host's, then the recorded key bytes and
    // sound of the call, the pictures asked for, and the quit if it came here.
    template <typename F>
    void played(const ReplayCall& call, F&& innerCall) {
        // The window's speaker plays the call's sound while the call waits,
        // as the session's did: it is made first, so that the speaker's
        // queue never runs dry in the wait.
        const bool first = sinks_.playSound;
        if (first) deliver(call);
        try {
            innerCall();
        } catch (const QuitRequest&) {
            if (first) {
                if (!call.quit || QuitSignals::raised()) outside_ = true;
                throw;
            }
            if (call.quit && !QuitSignals::raised()) {
                // Where the session ended too: what came in the call still
                // came, and the end is checked against the recording's.
                deliver(call);
                throw;
            }
            if (sinks_.innerEndIsRecorded && !QuitSignals::raised()) {
                outside_ = aborted_ = true;
                std::fprintf(stderr,
                             "vork: the replay is out of step at tick %u, call %llu: the run "
                             "reached its end, the recording goes on (byte %llu)\n",
                             inner_.ticks(), static_cast<unsigned long long>(stats_.calls),
                             static_cast<unsigned long long>(call.position));
                throw HostAbort{kReplayOutOfStepExit};
            }
            outside_ = true;  // the window closed or the run reached its end
            throw;
        }
        if (!first) deliver(call);
        takeSnapshots();
        if (call.quit) throw QuitRequest{};  // the recorded session's end: still checked
    }

    // The window is closing: the sound still in the speaker's queue (the
    // session's last) is heard first, as it was in the session.
    void playOut() {
        if (!sinks_.playSound) return;
        const uint32_t start = inner_.ticks();
        const uint32_t most =
            static_cast<uint32_t>(speakerQueue.size() * 1193182ull / (65536ull * kAudioRate)) +
            kDrainSlackTicks;
        try {
            while (speakerQueue.size() > 0 && inner_.ticks() - start < most)
                inner_.waitForTick(inner_.ticks() + 1);
        } catch (const QuitRequest&) {
            // Closed by the player meanwhile: the rest goes unheard.
        }
    }

    void deliver(const ReplayCall& call) {
        for (const uint8_t b : call.keys)
            if (gameHandler_ != nullptr) gameHandler_(b);
        makeSound(call);
    }

    void makeSound(const ReplayCall& call) {
        if (call.samples == 0) return;
        soundMade_ += call.samples;
        if (soundMade_ > 2 * samplesInTicks(inner_.ticks()) + kSoundSlackSamples) {
            std::fprintf(stderr,
                         "vork: the replay is out of step at tick %u, call %llu: the recording "
                         "holds more sound than the time that has passed (byte %llu)\n",
                         lastTick_, static_cast<unsigned long long>(stats_.calls),
                         static_cast<unsigned long long>(call.position));
            outside_ = aborted_ = true;
            throw HostAbort{kReplayOutOfStepExit};
        }
        int16_t chunk[kRenderChunk];
        bool loud = false;
        for (uint64_t left = call.samples; left > 0;) {
            const size_t n = left < kRenderChunk ? static_cast<size_t>(left) : kRenderChunk;
            if (gameRenderer_ != nullptr)
                gameRenderer_(chunk, static_cast<int>(n));
            else
                std::fill(chunk, chunk + n, int16_t{0});
            soundSum_ = soundSum(chunk, n, soundSum_);
            if (sinks_.samples) sinks_.samples(chunk, n);
            if (sinks_.playSound) speakerQueue.push(chunk, n);
            loud = loud || std::any_of(chunk, chunk + n, [](int16_t v) { return v != 0; });
            left -= n;
        }
        // The speaker's device may rest in silence: it plays what was queued.
        if (loud && sinks_.playSound) inner_.wakeAudio();
    }

    void takeSnapshots() {
        if (nextSnap_ >= sinks_.snapTicks.size()) return;
        const uint32_t now = inner_.ticks();
        // One call may pass several asked ticks: with 10 and 12 left and now at 12, both get the
        // same picture, each under its own tick. A tick is used up even without a callback.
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
    uint32_t soundSum_ = 0;
    uint32_t lastPicture_ = 0;
    uint32_t audioStartTick_ = 0;
    uint64_t soundPacedFrom_ = 0;  // the sound made when the polls' pace last began
    uint32_t ticksAhead_ = 0;      // the inner clock's lead on the recorded one, in the window
    size_t nextSnap_ = 0;
    bool outside_ = false;  // the session was ended here, not by the recording
    bool aborted_ = false;  // stopped out of step; said so already
    ReplayStats stats_;
};

}  // namespace

std::unique_ptr<ReplayingHost> makeReplayingHost(Host& inner, ReplayReader reader,
                                                 ReplaySinks sinks) {
    return std::make_unique<ReplayingHostImpl>(inner, std::move(reader), std::move(sinks));
}

}  // namespace vork
