#include "host/replay/recording_host.h"

#include <atomic>
#include <mutex>

#include "host/replay/record_writer.h"

namespace vork {

namespace {

// Shared with the speaker's stream, which may outlive the recording host.
std::mutex gameRuns;
std::atomic<AudioRenderer> gameRenderer{nullptr};
std::atomic<uint64_t> samplesMade{0};
uint32_t soundMadeSum = 0;  // of every sample made, under gameRuns

// Runs an inner call with the speaker's stream let through.
template <typename F>
auto inside(F&& f) {
    gameRuns.unlock();
    struct Relock {
        ~Relock() { gameRuns.lock(); }
    } relock;
    return f();
}

// The speaker's stream may run on its own thread. It is let through only
// while the game is inside one of the host's calls (the lock is the game's
// the rest of the time), so the sound made in each call is known exactly and
// the game never sees the player's state change in the middle of a step.
class RecordingHostImpl final : public RecordingHost {
public:
    explicit RecordingHostImpl(Host& inner) : inner_(inner) {
        gameRuns.lock();
        gameRenderer.store(nullptr);
        samplesMade.store(0);
        soundMadeSum = 0;
        active = this;
    }

    ~RecordingHostImpl() override {
        writer_.finish(digest());
        active = nullptr;
        gameRenderer.store(nullptr);
        gameRuns.unlock();
    }

    bool open(const std::string& path, const ReplayHeader& header, std::string& error) {
        return writer_.open(path, header, error);
    }
    bool finish() override { return writer_.finish(digest()); }

    bool openVideo() override {
        const bool opened = inside([&] { return inner_.openVideo(); });
        takeSamples();
        writer_.other(opened ? OtherRecord::OpenVideoOpened : OtherRecord::OpenVideoFailed);
        return opened;
    }
    void closeVideo() override {
        lastPicture_ = pictureSum(page0_, palette_);
        inside([&] {
            inner_.closeVideo();
            return 0;
        });
        takeSamples();
        writer_.other(OtherRecord::CloseVideo);
    }
    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        page0_ = page0;
        palette_ = palette;
        inner_.attachScreen(page0, palette);
        writer_.other(OtherRecord::AttachScreen);
    }
    void setKeyHandler(KeyByteHandler handler) override {
        gameHandler_ = handler;
        inner_.setKeyHandler(handler != nullptr ? &onKeyByte : nullptr);
        writer_.other(handler != nullptr ? OtherRecord::KeyHandlerOn : OtherRecord::KeyHandlerOff);
    }

    uint32_t ticks() override {
        const uint32_t t = inner_.ticks();
        writer_.ticks(t);
        return t;
    }
    void waitForTick(uint32_t tick) override {
        call([&] { inner_.waitForTick(tick); }, [&](bool quit) { writer_.waitEnded(tick, quit); });
    }
    void pass() override {
        call([&] { inner_.pass(); }, [&](bool quit) { writer_.passEnded(quit); });
    }
    void poll() override {
        call([&] { inner_.poll(); }, [&](bool quit) { writer_.pollEnded(quit); });
    }

    JoystickReading joystick() override {
        const JoystickReading r = inner_.joystick();
        writer_.joystick(r);
        return r;
    }

    bool startAudio(AudioRenderer renderer) override {
        gameRenderer.store(renderer);
        const bool device = inside([&] { return inner_.startAudio(&onRender); });
        takeSamples();
        writer_.other(device ? OtherRecord::AudioDevice : OtherRecord::AudioSilent);
        return device;
    }
    // Changes nothing the game sees: not recorded.
    void wakeAudio() override { inner_.wakeAudio(); }

private:
    // How the session ended, for the end mark. The game thread holds
    // gameRuns here, so the speaker's stream adds nothing meanwhile.
    ReplayDigest digest() const { return ReplayDigest{soundMadeSum, lastPicture_}; }

    // A wait, pass or poll: its key bytes and sound, then how it ended.
    template <typename F, typename E>
    void call(F&& f, E&& ended) {
        try {
            inside([&] {
                f();
                return 0;
            });
        } catch (const QuitRequest&) {
            takeSamples();
            ended(true);
            throw;
        }
        takeSamples();
        ended(false);
    }

    void takeSamples() { writer_.samples(samplesMade.exchange(0)); }

    static void onKeyByte(uint8_t b) {
        RecordingHostImpl* self = active;
        if (self == nullptr || self->gameHandler_ == nullptr) return;
        self->writer_.keyByte(b);
        self->gameHandler_(b);
    }

    static void onRender(int16_t* samples, int count) {
        std::lock_guard<std::mutex> lock(gameRuns);
        const AudioRenderer renderer = gameRenderer.load();
        if (renderer == nullptr) {
            for (int i = 0; i < count; ++i) samples[i] = 0;
            return;
        }
        renderer(samples, count);
        soundMadeSum = soundSum(samples, static_cast<size_t>(count), soundMadeSum);
        samplesMade.fetch_add(static_cast<uint64_t>(count));
    }

    static inline RecordingHostImpl* active = nullptr;  // keys come on the game thread

    Host& inner_;
    RecordWriter writer_;
    KeyByteHandler gameHandler_ = nullptr;
    const uint8_t* page0_ = nullptr;
    const uint8_t* palette_ = nullptr;
    uint32_t lastPicture_ = 0;
};

}  // namespace

std::unique_ptr<RecordingHost> makeRecordingHost(Host& inner, const std::string& path,
                                                 const ReplayHeader& header, std::string& error) {
    auto host = std::make_unique<RecordingHostImpl>(inner);
    if (!host->open(path, header, error)) return nullptr;
    return host;
}

}  // namespace vork
