#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "host/alt_enter.h"
#include "host/key_bindings.h"
#include "host/pass_schedule.h"
#include "host/picture_fit.h"
#include "host/quit_signals.h"
#include "host/scan_codes.h"
#include "host/sdl/audio_out.h"
#include "host/sdl/game_pad.h"
#include "host/sdl/presenter.h"
#include "host/sdl/quiet_stderr.h"
#include "host/sdl/tick_clock.h"
#include "host/sdl/video_driver.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/x_window.h"
#include "host/window_keeping.h"

namespace vork {

namespace {

using sdl::Nanoseconds;
using sdl::WallClock;
using std::chrono::milliseconds;

constexpr int64_t kNanosecondsPerSecond = 1000000000;
// A busy poll for a flag that only a key (or the end of a sound) can set
// sleeps until an event; it still looks this often, so that a stick plugged
// in is noticed and a sound that plays inaudibly cannot hold it for long.
constexpr milliseconds kQuietPollLimit{250};
constexpr milliseconds kPollingSleep{4};
constexpr milliseconds kLookAtLeastEvery{100};

static_assert(SDL_SCANCODE_A == static_cast<int>(HidKey::A) &&
              SDL_SCANCODE_0 == static_cast<int>(HidKey::Digit0) &&
              SDL_SCANCODE_F12 == static_cast<int>(HidKey::F12) &&
              SDL_SCANCODE_KP_PERIOD == static_cast<int>(HidKey::KeypadPeriod) &&
              SDL_SCANCODE_INTERNATIONAL5 == static_cast<int>(HidKey::International5) &&
              SDL_SCANCODE_RGUI == static_cast<int>(HidKey::RightGui));

// A quit signal may land on any thread while the game thread sleeps in SDL's
// wait for events: this thread sees the wake-up pipe and sends an event, so
// that the wait ends at once.
class SignalWatcher {
public:
    SignalWatcher() {
        if (QuitSignals::wakeFd() < 0 || pipe(stop_) != 0) return;
        if (pipe(relay_) != 0) relay_[0] = relay_[1] = -1;
        thread_ = std::thread([this] { watch(); });
    }
    ~SignalWatcher() {
        if (!thread_.joinable()) return;
        const char byte = 1;
        (void)!write(stop_[1], &byte, 1);
        thread_.join();
        close(stop_[0]);
        close(stop_[1]);
        if (relay_[0] >= 0) close(relay_[0]);
        if (relay_[1] >= 0) close(relay_[1]);
    }
    // Readable once a quit signal has been turned into an event: for a wait
    // of our own that SDL's wake-up would not end.
    int relayFd() const { return relay_[0]; }
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    void watch() {
        for (;;) {
            pollfd fds[2] = {{QuitSignals::wakeFd(), POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents != 0) return;
            if (fds[0].revents != 0) {
                char drain[64];
                while (read(fds[0].fd, drain, sizeof drain) > 0) {
                }
                SDL_Event e;
                SDL_zero(e);
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
                const char byte = 1;
                if (relay_[1] >= 0) (void)!write(relay_[1], &byte, 1);
            }
        }
    }

    int stop_[2] = {-1, -1};
    int relay_[2] = {-1, -1};
    std::thread thread_;
};

class SdlHost final : public Host {
public:
    explicit SdlHost(const SdlOptions& options) : options_(options) {
        // The quit signals are ours before SDL starts (it leaves handlers it
        // finds in place), so that one taken before any window exists, or
        // inherited as ignored, still takes the quit path.
        SDL_Init(SDL_INIT_EVENTS);
        const sdl::QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0) {
            joystickInit_ = true;
            pad_.openFirst();
        }
        watcher_ = std::make_unique<SignalWatcher>();
    }

    ~SdlHost() override {
        watcher_.reset();
        audio_.stop();
        pad_.close();
        closeVideo();
        if (sdl::xConnectionLost()) {
            // Video cannot be shut down over a lost display connection.
            SDL_QuitSubSystem(SDL_INIT_EVERYTHING & ~SDL_INIT_VIDEO);
        } else {
            SDL_Quit();
        }
    }

    bool openVideo() override {
        if (presenter_.isOpen()) return true;
        bool opened = false;
        {
            const sdl::QuietStandardError quiet;
            opened = openWindow();
        }
        const std::string note = presenter_.takeNote();
        if (!note.empty()) std::fprintf(stderr, "vork: %s\n", note.c_str());
        if (!opened && !saidNoDisplay_) {
            saidNoDisplay_ = true;
            std::fprintf(stderr, "vork: no display to show the window on\n");
        }
        return opened;
    }

    bool openWindow() {
        sdl::nameWindowClass();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        videoInit_ = true;
        if (videoChecked_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            videoChecked_ = false;
        }
        sdl::WindowOptions window;
        window.fullscreen = options_.settings.fullscreen;
        window.scale = options_.scale;
        window.size = options_.settings.windowSize;
        window.position = options_.settings.windowPosition;
        window.display = options_.settings.display;
        if (!sdl::driverShowsPicture(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER")) ||
            !presenter_.open(window)) {
            closeVideo();
            return false;
        }
        if (presenter_.foundSoftwareGl()) {
            // Closing the display connection is what lets the GL driver and
            // its rasteriser's threads go; the window comes back drawing into
            // its surface.
            presenter_.close();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            window.surfaceOnly = true;
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !presenter_.open(window)) {
                videoInit_ = SDL_WasInit(SDL_INIT_VIDEO) != 0;
                closeVideo();
                return false;
            }
        }
        sdl::xSurviveLostConnection(presenter_.x());
        videoBlocks_ = sdl::driverWaitsForEvents(SDL_GetCurrentVideoDriver());
        // Keys are read as keys; no text composition window.
        SDL_StopTextInput();
        return true;
    }

    void closeVideo() override {
        // The window's last move or resize may still wait in the queue.
        if (presenter_.isOpen() && !sdl::xConnectionLost()) SDL_PumpEvents();
        keepWindow();
        presenter_.close();
        if (videoInit_ && !sdl::xConnectionLost()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit_ = false;
    }

    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        page0_ = page0;
        palette_ = palette;
        presenter_.attach(page0, palette);
    }

    void setKeyHandler(KeyByteHandler handler) override { keyHandler_ = handler; }

    uint32_t ticks() override { return clock_.ticks(WallClock::now()); }

    void waitForTick(uint32_t tick) override {
        polling_ = false;
        serve(clock_.tickStart(tick), false);
    }

    void pass() override {
        polling_ = false;
        const Nanoseconds now = WallClock::now() - clock_.start();
        serve(clock_.start() + Nanoseconds(passes_.passEnds(now.count())), false);
    }

    // Keys and the stick arrive as events. The end of a sound does not: while
    // one plays, the poll looks again after every buffer of it. The first
    // turn of a poll loop does so too, as a sound started just before it may
    // not have had a sample rendered yet.
    void poll() override {
        const bool sounded = audio_.soundedSinceAsked();
        const bool soundMayEnd = !polling_ || sounded;
        polling_ = true;
        const Nanoseconds step = soundMayEnd ? audio_.bufferTime() : Nanoseconds(kQuietPollLimit);
        serve(WallClock::now() + step, true);
    }

    JoystickReading joystick() override { return pad_.reading(); }

    bool startAudio(AudioRenderer renderer) override {
        // The game starts its sound before it asks for the picture; where no
        // window can open it goes no further, so the sound library (which
        // leaves files in the home folder) is not started at all.
        if (!displayCanOpen()) return false;
        bool playing = false;
        {
            const sdl::QuietStandardError quiet;
            playing = audio_.start(renderer, WallClock::now());
        }
        // SDL's dummy driver asked for by name is silence chosen, not missed.
        if (!playing && !audio_.inaudibleDriverAsked() && !saidNoSound_) {
            saidNoSound_ = true;
            std::fprintf(stderr, "vork: no sound device could be opened: playing without sound\n");
        }
        return playing;
    }

    void wakeAudio() override { audio_.wake(); }

private:
    // The video system stays up for the window (one display connection, not
    // two); openWindow hands this reference back once it holds its own.
    bool displayCanOpen() {
        if (videoInit_ || videoChecked_) return true;
        const sdl::QuietStandardError quiet;
        sdl::nameWindowClass();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        if (!sdl::driverShowsPicture(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        videoChecked_ = true;
        return true;
    }

    // Pumps events, delivers key bytes, keeps a silent speaker's time and presents
    // until `deadline` (or, for a poll, until events have been handled),
    // sleeping in between.
    void serve(WallClock::time_point deadline, bool returnOnEvent) {
        presenter_.noteGameRan();
        // A wait that slept to its end with nothing to read leaves nothing
        // for the next one to look at: new input would wake the next sleep
        // at once. SDL's other sources (the stick's hot-plug, signals) are
        // still looked at a few times a second.
        bool look = !quiet_ || WallClock::now() - lastLook_ > kLookAtLeastEvery;
        for (;;) {
            if (look) lastLook_ = WallClock::now();
            const bool handled = look && handleEvents();
            WallClock::time_point now = WallClock::now();
            audio_.serve(now);
            presenter_.presentIfDue(now);
            now = WallClock::now();
            quiet_ = !look;
            if (now >= deadline || (returnOnEvent && handled)) return;
            look = sleepUntil(std::min(deadline, presenter_.nextPresentCheck()));
            quiet_ = !look;
        }
    }

    // Sleeps until `wake` or the next event, whichever comes first, in one
    // wake-up where SDL can block on the window's events. False when it
    // slept to `wake` with certainly nothing to handle.
    bool sleepUntil(WallClock::time_point wake) const {
        const WallClock::time_point now = WallClock::now();
        if (wake <= now) return true;
        const Nanoseconds left = wake - now;
        if (sdlWaitPolls()) {
            // SDL would look every millisecond; every few is plenty for keys
            // and the stick, at a quarter of the wake-ups.
            std::this_thread::sleep_for(std::min<Nanoseconds>(left, kPollingSleep));
            return true;
        }
        if (presenter_.x().display != nullptr) {
            // On X one sleep on the connection, to the nanosecond; SDL's own
            // wait looks at its queues twice on the way in and out.
            return sdl::xWait(presenter_.x(), watcher_->relayFd(), left);
        }
        // SDL counts its timeout in whole milliseconds from a clock read in
        // whole milliseconds: one more than the time left never wakes early.
        const int64_t ms = std::chrono::ceil<milliseconds>(left).count() + 1;
        return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(ms, 1000000))) != 0;
    }

    // SDL can only block on the window's event stream of a driver that has
    // one; without a window, with a joystick to read, or on a driver without
    // such a stream (dummy, offscreen), its waits turn into a 1 ms polling loop.
    bool sdlWaitPolls() const {
        return !presenter_.isOpen() || !videoBlocks_ || (joystickInit_ && SDL_NumJoysticks() > 0);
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
        // A lost display connection is a window closed for good.
        if (quit || QuitSignals::raised() || sdl::xConnectionLost()) throw QuitRequest{};
        return handled;
    }

    void handleKey(const SDL_KeyboardEvent& key) {
        const bool pressed = key.type == SDL_KEYDOWN;
        const SDL_Scancode code = key.keysym.scancode;
        const EnterKey enter = code == SDL_SCANCODE_RETURN     ? EnterKey::Main
                               : code == SDL_SCANCODE_KP_ENTER ? EnterKey::Keypad
                                                               : EnterKey::None;
        switch (
            altEnter_.judge(enter, pressed, key.repeat != 0, (key.keysym.mod & KMOD_ALT) != 0)) {
            case AltEnterVerdict::Toggle:
                presenter_.toggleFullscreen();
                // Only fullscreen changed: the window's frame and place are
                // in flux until the window manager has redrawn it.
                if (options_.keep && presenter_.isOpen()) {
                    kept_.fullscreen = presenter_.fullscreen();
                    options_.keep(kept_);
                }
                return;
            case AltEnterVerdict::Drop:
                return;
            case AltEnterVerdict::Game:
                break;
        }
        // SDL's scancodes are the HID usages the scan code table is kept by.
        const std::optional<ScanKey> scanKey = scanKeyAt(static_cast<uint32_t>(code));
        if (!scanKey) return;
        if (*scanKey == options_.settings.screenshotKey) {
            if (pressed && key.repeat == 0 && options_.screenshot)
                options_.screenshot(page0_, palette_);
            return;
        }
        // Its key up goes the same way as its key down: a bound key is let go
        // as the key the game was given, on focus loss too.
        const std::optional<ScanKey> forGame = keyForGame(options_.settings.bindings, *scanKey);
        if (!forGame || keyHandler_ == nullptr) return;
        for (const uint8_t b : keyBytes(*forGame, pressed)) keyHandler_(b);
    }

    // Tells the keeper where the window is as it closes: what the player
    // changed since it opened, and what the settings said for what they did not.
    void keepWindow() {
        if (!options_.keep || !presenter_.isOpen() || sdl::xConnectionLost()) return;
        const SDL_Rect placed = presenter_.placed();
        const SDL_Rect now = presenter_.windowedRect();
        const Settings window = closingWindowSettings(
            options_.settings, presenter_.fullscreen(), {placed.x, placed.y, placed.w, placed.h},
            {now.x, now.y, now.w, now.h}, presenter_.placedDisplay(), presenter_.displayIndex());
        kept_ = window;
        options_.keep(window);
    }

    QuitSignals quitSignals_;  // first: in before SDL_Init
    SdlOptions options_;
    Settings kept_ = options_.settings;  // what the keeper was told last
    std::unique_ptr<SignalWatcher> watcher_;
    sdl::TickClock clock_;
    sdl::Presenter presenter_;
    sdl::GamePad pad_{options_.settings.controller};
    sdl::AudioOut audio_;
    KeyByteHandler keyHandler_ = nullptr;
    const uint8_t* page0_ = nullptr;
    const uint8_t* palette_ = nullptr;
    AltEnterFilter altEnter_;
    bool videoInit_ = false;
    bool videoChecked_ = false;  // displayCanOpen holds the video system for the window
    bool videoBlocks_ = false;
    bool saidNoDisplay_ = false;
    bool saidNoSound_ = false;
    bool joystickInit_ = false;

    bool polling_ = false;  // the last call was a poll: the loop goes on
    bool quiet_ = false;    // the last sleep ended with nothing to read
    WallClock::time_point lastLook_;
    PassSchedule passes_{kNanosecondsPerSecond};
};

}  // namespace

std::unique_ptr<Host> makeSdlHost(const SdlOptions& options) {
    return std::make_unique<SdlHost>(options);
}

}  // namespace vork
