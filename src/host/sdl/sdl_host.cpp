#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/sdl/audio_out.h"
#include "host/sdl/game_pad.h"
#include "host/sdl/presenter.h"
#include "host/sdl/scan_codes.h"
#include "host/sdl/tick_clock.h"
#include "host/sdl/video_driver.h"
#include "host/sdl/window_icon.h"

namespace vork {

namespace {

using sdl::Nanoseconds;
using sdl::WallClock;
using std::chrono::milliseconds;

constexpr int64_t kPassesPerSecond = 70;
constexpr int64_t kNanosecondsPerSecond = 1000000000;
// A pass more than this far behind its slot starts a new schedule instead of
// hurrying to catch up (after a long wait, or a stall of the machine).
constexpr int64_t kPassesBehindToResync = 3;
constexpr milliseconds kPollLength{1};
constexpr milliseconds kPollingSleep{4};

class SdlHost final : public Host {
public:
    explicit SdlHost(const SdlOptions& options) : options_(options) {
        // Events first: SDL turns SIGINT and SIGTERM into a quit event from
        // here on, before any window exists.
        SDL_Init(SDL_INIT_EVENTS);
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0) {
            joystickInit_ = true;
            pad_.openFirst();
        }
    }

    ~SdlHost() override {
        audio_.stop();
        pad_.close();
        closeVideo();
        SDL_Quit();
    }

    bool openVideo() override {
        if (presenter_.isOpen()) return true;
        sdl::nameWindowClass();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        videoInit_ = true;
        if (!sdl::driverShowsPicture(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER")) ||
            !presenter_.open(options_.fullscreen, options_.scale)) {
            closeVideo();
            return false;
        }
        // Keys are read as keys; no text composition window.
        SDL_StopTextInput();
        return true;
    }

    void closeVideo() override {
        presenter_.close();
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit_ = false;
    }

    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        presenter_.attach(page0, palette);
    }

    void setKeyHandler(KeyByteHandler handler) override { keyHandler_ = handler; }

    uint32_t ticks() override { return clock_.ticks(WallClock::now()); }

    void waitForTick(uint32_t tick) override { serve(clock_.tickStart(tick), false); }

    void pass() override {
        const WallClock::time_point now = WallClock::now();
        const WallClock::time_point lateLimit = passSlot(passCount_ + kPassesBehindToResync);
        if (!passesStarted_ || now > lateLimit) {
            passesStarted_ = true;
            passBase_ = now;
            passCount_ = 0;
        }
        ++passCount_;
        serve(passSlot(passCount_), false);
    }

    void poll() override { serve(WallClock::now() + kPollLength, true); }

    JoystickReading joystick() override { return pad_.reading(); }

    bool startAudio(AudioRenderer renderer) override {
        return audio_.start(renderer, WallClock::now());
    }

private:
    // The moment pass slot n of the current schedule ends.
    WallClock::time_point passSlot(int64_t n) const {
        return passBase_ + Nanoseconds(n * kNanosecondsPerSecond / kPassesPerSecond);
    }

    // Pumps events, delivers key bytes, feeds a silent speaker and presents
    // until `deadline` (or, for a poll, until events have been handled),
    // sleeping in between.
    void serve(WallClock::time_point deadline, bool returnOnEvent) {
        presenter_.noteGameRan();
        for (;;) {
            const bool handled = handleEvents();
            WallClock::time_point now = WallClock::now();
            audio_.catchUp(now);
            presenter_.presentIfDue(now);
            now = WallClock::now();
            if (now >= deadline || (returnOnEvent && handled)) return;
            sleepUntil(std::min(deadline, presenter_.nextPresentCheck()));
        }
    }

    // Sleeps until `wake` or the next event, whichever comes first.
    void sleepUntil(WallClock::time_point wake) const {
        const WallClock::time_point now = WallClock::now();
        if (wake <= now) return;
        const Nanoseconds left = wake - now;
        if (sdlWaitPolls()) {
            // SDL would look every millisecond; every few is plenty for keys
            // and the stick, at a quarter of the wake-ups.
            std::this_thread::sleep_for(std::min<Nanoseconds>(left, kPollingSleep));
            return;
        }
        const auto wholeMs = std::chrono::duration_cast<milliseconds>(left).count();
        if (wholeMs >= 1) {
            // SDL waits in whole milliseconds; the part below one is slept
            // exactly on the next turn.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(wholeMs, 1000000)));
        } else {
            std::this_thread::sleep_for(left);
        }
    }

    // SDL can only block on the window's event stream; without a window, or
    // with a joystick to read, its waits turn into a 1 ms polling loop.
    bool sdlWaitPolls() const {
        return !presenter_.isOpen() || (joystickInit_ && SDL_NumJoysticks() > 0);
    }

    // Handles every event waiting; true if there was any. Key bytes go to the
    // handler in arrival order; a quit is thrown once the queue is empty.
    bool handleEvents() {
        bool handled = false;
        bool quit = false;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            handled = true;
            switch (event.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    handleKey(event.key);
                    break;
                case SDL_WINDOWEVENT:
                    presenter_.handleWindowEvent(event.window);
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    presenter_.invalidate();
                    break;
                default:
                    if (joystickInit_) pad_.handleEvent(event);
                    break;
            }
        }
        if (quit) throw QuitRequest{};
        return handled;
    }

    void handleKey(const SDL_KeyboardEvent& key) {
        const bool pressed = key.type == SDL_KEYDOWN;
        const SDL_Scancode code = key.keysym.scancode;
        if (pressed && key.repeat == 0 && (key.keysym.mod & KMOD_ALT) != 0 &&
            (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
            presenter_.toggleFullscreen();  // and the keys still reach the game
        }
        bytes_.clear();
        sdl::appendKeyBytes(sdl::set1Key(code), pressed, bytes_);
        if (keyHandler_ == nullptr) return;
        for (const uint8_t b : bytes_) keyHandler_(b);
    }

    SdlOptions options_;
    sdl::TickClock clock_;
    sdl::Presenter presenter_;
    sdl::GamePad pad_;
    sdl::AudioOut audio_;
    KeyByteHandler keyHandler_ = nullptr;
    std::vector<uint8_t> bytes_;
    bool videoInit_ = false;
    bool joystickInit_ = false;

    bool passesStarted_ = false;
    WallClock::time_point passBase_;
    int64_t passCount_ = 0;
};

}  // namespace

std::unique_ptr<Host> makeSdlHost(const SdlOptions& options) {
    return std::make_unique<SdlHost>(options);
}

}  // namespace vork
