#include "host/windows/windows_host.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/alt_enter.h"
#include "host/file_paths.h"
#include "host/held_keys.h"
#include "host/host.h"
#include "host/key_bindings.h"
#include "host/pass_schedule.h"
#include "host/quit_signals.h"
#include "host/scan_codes.h"
#include "host/window_keeping.h"
#include "host/windows/controllers.h"
#include "host/windows/key_messages.h"
#include "host/windows/modal_loop.h"
#include "host/windows/presenter.h"
#include "host/windows/tick_clock.h"
#include "host/windows/wasapi_out.h"
#include "host/windows/wave_out.h"
#include "host/windows/window_frame.h"

namespace vork {

namespace {

using windows::TickClock;

// The game's renderer, wrapped so that a poll knows the speaker sounded
// since it last looked (the renderer is a plain function, and there is one
// speaker).
std::atomic<AudioRenderer> gameRenderer{nullptr};
std::atomic<bool> speakerSounded{false};
std::atomic<HANDLE> samplesMade{nullptr};
bool lastSamplesSounded = false;  // on the thread that makes the samples

void renderNotingSound(int16_t* samples, int count) {
    gameRenderer.load()(samples, count);
    bool sounds = false;
    for (int i = 0; i < count && !sounds; ++i) sounds = samples[i] != 0;
    // The first silent samples after a sound count too: it may have ended
    // with them.
    if (sounds || lastSamplesSounded) {
        speakerSounded.store(true);
        if (const HANDLE made = samplesMade.load()) SetEvent(made);
    }
    lastSamplesSounded = sounds;
}

// A busy poll waits for a flag that only a key or the end of a sound can
// set: it sleeps until a message, or while the speaker sounds until its
// next samples are made (at most this long, with no device), and else looks
// again this often, so that a sound that plays inaudibly cannot hold it.
constexpr int64_t kQuietPollMs = 250;
constexpr int64_t kSoundingPollMs = 5;
constexpr uint32_t kVirtualReturn = VK_RETURN;
constexpr uint32_t kVirtualF4 = VK_F4;

class WindowsHost final : public Host {
public:
    explicit WindowsHost(const WindowsOptions& options) : options_(options) {
        windows::becomeDpiAware();
        // The waits' timeouts are whole milliseconds: a 1 ms timer period
        // keeps them close.
        timePeriodSet_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        presenter_.setRefreshPeriod(clock_.frequency() / 60);
        soundEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }

    ~WindowsHost() override {
        wasapi_.stop();
        waveOut_.stop();
        samplesMade.store(nullptr);
        gameRenderer.store(nullptr);
        if (soundEvent_ != nullptr) CloseHandle(soundEvent_);
        closeVideo();
        if (timePeriodSet_) timeEndPeriod(1);
    }

    bool openVideo() override {
        if (frame_.handle() != nullptr) return true;
        windows::FrameOptions frame;
        frame.fullscreen = options_.settings.fullscreen;
        frame.scale = options_.scale;
        frame.size = options_.settings.windowSize;
        frame.position = options_.settings.windowPosition;
        frame.display = options_.settings.display;
        if (frame_.open(&WindowsHost::procedure, this, frame) == nullptr) return false;
        const std::string note = frame_.takeNote();
        if (!note.empty()) std::fprintf(stderr, "vork: %s\n", note.c_str());
        readRefreshRate();
        presenter_.invalidate();
        if (!options_.notice.empty()) {
            // Over the window, before the game goes on.
            MessageBoxW(frame_.handle(), pathFromUtf8(options_.notice).c_str(), L"VORK",
                        MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
            options_.notice.clear();
        }
        return true;
    }

    void closeVideo() override {
        keepWindow();
        frame_.close();
        // Whatever the window still had queued goes with it.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
        }
    }

    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        page0_ = page0;
        palette_ = palette;
        presenter_.attach(page0, palette);
    }

    void setKeyHandler(KeyByteHandler handler) override { keyHandler_ = handler; }

    uint32_t ticks() override { return clock_.ticks(clock_.now()); }

    void waitForTick(uint32_t tick) override { serve(clock_.tickStart(tick), false); }

    void pass() override { serve(passes_.passEnds(clock_.now()), false); }

    // The first turn of a poll loop looks again soon too: a sound started
    // just before it may not have had a sample made yet.
    void poll() override {
        if (soundEvent_ != nullptr) ResetEvent(soundEvent_);
        const bool soundMayEnd = !polling_ || speakerSounded.exchange(false);
        polling_ = true;
        serve(clock_.now() + clock_.fromMilliseconds(soundMayEnd && !audioPlays_ ? kSoundingPollMs
                                                                                 : kQuietPollMs),
              true, soundMayEnd);
    }

    JoystickReading joystick() override { return controllers_.read(GetTickCount64()); }

    bool startAudio(AudioRenderer renderer) override {
        // A second start changes nothing.
        if (renderer == nullptr || gameRenderer.load() != nullptr) return audioPlays_;
        gameRenderer.store(renderer);
        samplesMade.store(soundEvent_);
        // WASAPI where it opens (Vista on): its device rests in silence and
        // starts a sound sooner. waveOut, which every Windows has, where it
        // does not, or where VORK_WINDOWS_AUDIO=waveout asks for it.
        const char* asked = std::getenv("VORK_WINDOWS_AUDIO");
        if (asked == nullptr || std::strcmp(asked, "waveout") != 0)
            audioPlays_ = wasapi_.start(&renderNotingSound, clock_);
        if (!audioPlays_) audioPlays_ = waveOut_.start(&renderNotingSound, clock_.now(), clock_);
        return audioPlays_;
    }

    void wakeAudio() override { wasapi_.wake(); }

private:
    // How a sleep ended.
    enum class Woke { Timeout, Samples, Other };

    // Handles messages, delivers key bytes, feeds a silent speaker and
    // presents until `deadline` (or, for a poll, until a message came, or
    // the device's samples were made while a sound may end), sleeping in
    // between.
    void serve(int64_t deadline, bool returnOnMessage, bool returnOnSamples = false) {
        presenter_.noteGameRan();
        if (!returnOnMessage) polling_ = false;
        // Each look at the queue is a trip to Wine's server. A sleep returns
        // at once for whatever is queued, so the queue is looked at after a
        // sleep that did not run out, or where there is no time to sleep.
        bool lookAtMessages = deadline <= clock_.now();
        // A quit that came in someone else's loop (a message box's) is
        // taken without a look too.
        throwIfQuit();
        for (;;) {
            const bool handled = lookAtMessages && handleMessages();
            int64_t now = clock_.now();
            wasapi_.serve(now);
            waveOut_.catchUp(now);
            presenter_.presentIfDue(frame_.handle(), now);
            now = clock_.now();
            if (now >= deadline || (returnOnMessage && handled)) return;
            const int64_t wake = std::min(deadline, presenter_.nextCheck());
            if (modal_.running()) {
                // Dragged or sized: the window's loop has the messages.
                modal_.giveTurn(clock_.millisecondsUntil(wake, now));
                lookAtMessages = true;
                continue;
            }
            const Woke woke = sleepUntil(wake, now, returnOnSamples);
            if (woke == Woke::Samples) return;
            lookAtMessages = woke != Woke::Timeout;
        }
    }

    // Sleeps until `wake`, a message or a console event, whichever comes
    // first, or with `onSamples` until the device made samples. The timeout
    // in whole milliseconds, rounded up, wakes as close to `wake` as a
    // waitable timer does under Wine, with two trips to its server fewer
    // (setting and cancelling the timer).
    Woke sleepUntil(int64_t wake, int64_t now, bool onSamples) {
        if (wake <= now) return Woke::Other;
        // Ctrl+C and its kind set this event.
        const HANDLE quitEvent = static_cast<HANDLE>(QuitSignals::wakeEvent());
        HANDLE handles[2] = {};
        DWORD count = 0;
        if (quitEvent != nullptr) handles[count++] = quitEvent;
        const bool samples = onSamples && audioPlays_ && soundEvent_ != nullptr;
        if (samples) handles[count++] = soundEvent_;
        const DWORD woke = MsgWaitForMultipleObjectsEx(
            count, handles, std::max<DWORD>(1, clock_.millisecondsUntil(wake, now)), QS_ALLINPUT,
            MWMO_INPUTAVAILABLE);
        if (woke == WAIT_TIMEOUT) return Woke::Timeout;
        if (samples && woke == WAIT_OBJECT_0 + count - 1) return Woke::Samples;
        return Woke::Other;
    }

    // Handles every message waiting; true if there was any. A quit is thrown
    // once the queue is empty.
    bool handleMessages() {
        bool handled = false;
        MSG msg;
        // While the window's own loop runs, the messages are its.
        while (!modal_.running() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            handled = true;
            if (msg.message == WM_QUIT) {
                quit_ = true;
                continue;
            }
            // No TranslateMessage: keys are read as keys, and no WM_SYSCHAR
            // can open the window menu.
            DispatchMessageW(&msg);
        }
        throwIfQuit();
        return handled;
    }

    void throwIfQuit() const {
        if (quit_ || QuitSignals::raised()) throw QuitRequest{};
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<WindowsHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
        return self->handle(window, message, wParam, lParam);
    }

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_CLOSE:
                quit_ = true;  // the quit path; the window goes at shutdown
                return 0;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                keyMessage(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam), true);
                return 0;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                keyMessage(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam), false);
                return 0;
            case WM_CHAR:
            case WM_SYSCHAR:
            case WM_DEADCHAR:
            case WM_SYSDEADCHAR:
                return 0;
            case WM_SYSCOMMAND:
                // Alt alone or F10 would open the window menu from the
                // keyboard and hold the game in its loop.
                if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
                return modal_.runDefault(window, message, wParam, lParam);
            case WM_NCLBUTTONDOWN:
            case WM_NCRBUTTONUP:
            case WM_CONTEXTMENU:
                // Dragging, sizing, the frame's buttons and the window menu
                // hold the thread in a loop of Windows' own until they end.
                return modal_.runDefault(window, message, wParam, lParam);
            case WM_TIMER:
                if (modal_.takeTimer(window, wParam)) return 0;
                break;
            case WM_KILLFOCUS:
                releaseHeldKeys();
                return 0;
            case WM_SIZE:
                presenter_.invalidate();
                InvalidateRect(window, nullptr, FALSE);
                return 0;
            case WM_ERASEBKGND:
                return 1;  // the presenter paints every pixel
            case WM_PAINT: {
                PAINTSTRUCT ps;
                if (HDC dc = BeginPaint(window, &ps)) {
                    presenter_.paint(window, dc);
                    EndPaint(window, &ps);
                }
                return 0;
            }
            case WM_DPICHANGED:
                frame_.moveToSuggested(*reinterpret_cast<const RECT*>(lParam));
                return 0;
            case WM_DISPLAYCHANGE:
            case WM_MOVE:
                readRefreshRate();
                break;
            case WM_SETCURSOR:
                if (frame_.isFullscreen() && LOWORD(lParam) == HTCLIENT) {
                    SetCursor(nullptr);
                    return TRUE;
                }
                break;
            default:
                break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void keyMessage(uint32_t virtualKey, uint32_t lParam, bool down) {
        const ScanKey key = windows::scanKeyOf(virtualKey, lParam);
        const bool alt = windows::altHeld(lParam);
        if (down && alt && virtualKey == kVirtualF4) {
            quit_ = true;  // Alt+F4 closes the window, as everywhere
            return;
        }
        if (key.code == 0) return;
        // Both Enter keys are VK_RETURN; the keypad's is the grey one.
        const EnterKey enter = virtualKey != kVirtualReturn ? EnterKey::None
                               : key.extended               ? EnterKey::Keypad
                                                            : EnterKey::Main;
        const AltEnterVerdict verdict =
            altEnter_.judge(enter, down, down && windows::isRepeat(lParam), alt);
        if (verdict == AltEnterVerdict::Toggle) {
            frame_.toggleFullscreen();
            // Only fullscreen changed; the rest is told as the window closes.
            if (options_.keep && frame_.handle() != nullptr) {
                kept_.fullscreen = frame_.isFullscreen();
                options_.keep(kept_);
            }
        }
        if (verdict != AltEnterVerdict::Game) return;
        if (key == options_.settings.screenshotKey) {
            if (down && !windows::isRepeat(lParam) && options_.screenshot)
                options_.screenshot(page0_, palette_);
            return;
        }
        // A bound key is held, and let go, as the key the game was given.
        const std::optional<ScanKey> forGame = keyForGame(options_.settings.bindings, key);
        if (!forGame) return;
        held_.note(*forGame, down);
        send(*forGame, down);
    }

    // Tells the keeper where the window is as it closes: what the player
    // changed since it opened, and what the settings said for what they did not.
    void keepWindow() {
        if (!options_.keep || frame_.handle() == nullptr) return;
        kept_ = closingWindowSettings(options_.settings, frame_.isFullscreen(), frame_.placed(),
                                      frame_.windowedRect(), frame_.placedDisplay(),
                                      frame_.displayIndex());
        options_.keep(kept_);
    }

    void send(const ScanKey& key, bool down) {
        if (keyHandler_ == nullptr) return;
        for (const uint8_t b : keyBytes(key, down)) keyHandler_(b);
    }

    // Keys held when the window loses the keyboard never come up here.
    void releaseHeldKeys() {
        for (const ScanKey& key : held_.letGo()) send(key, false);
        altEnter_.forget();
    }

    void readRefreshRate() {
        const int hz = frame_.handle() != nullptr ? windows::refreshRate(frame_.handle()) : 60;
        presenter_.setRefreshPeriod(clock_.frequency() / hz);
    }

    // Also alive in the entry point from its first moment; this keeps the
    // handlers in for a host made on its own.
    QuitSignals quitSignals_;
    WindowsOptions options_;
    Settings kept_ = options_.settings;  // what the keeper was told last
    const uint8_t* page0_ = nullptr;
    const uint8_t* palette_ = nullptr;
    TickClock clock_;
    windows::WindowFrame frame_;
    windows::Presenter presenter_;
    windows::WasapiOut wasapi_;
    windows::WaveOut waveOut_;
    windows::Controllers controllers_{options_.settings.controller};
    windows::ModalLoop modal_;
    KeyByteHandler keyHandler_ = nullptr;
    HeldKeys held_;
    AltEnterFilter altEnter_;
    bool quit_ = false;

    bool timePeriodSet_ = false;
    HANDLE soundEvent_ = nullptr;  // set as the device's samples are made while the speaker sounds
    bool audioPlays_ = false;
    bool polling_ = false;  // the last call was a poll: the loop goes on
    PassSchedule passes_{clock_.frequency()};
};

}  // namespace

std::unique_ptr<Host> makeWindowsHost(const WindowsOptions& options) {
    return std::make_unique<WindowsHost>(options);
}

}  // namespace vork
