#include "host/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/alt_enter.h"
#include "host/held_keys.h"
#include "host/key_bindings.h"
#include "host/pass_schedule.h"
#include "host/scan_codes.h"
#include "host/web/browser_keys.h"
#include "host/web/canvas.h"
#include "host/web/gamepad.h"
#include "host/web/page_clock.h"
#include "host/web/page_settings.h"
#include "host/web/speaker.h"
#include "host/web/web_clock.h"

namespace vork {

namespace {

// The pass schedule counts the page's clock in whole microseconds.
constexpr int64_t kMicrosecondsPerSecond = 1000000;

// How long a hidden page sleeps between looks at whether it is shown again.
constexpr unsigned kHiddenSleepMs = 250;
// The longest turn of a busy poll: a key ends it at once; the end of a
// sound (the tone player runs as the browser plays) is seen this late at
// most.
constexpr int kPollMs = 10;

// Hands control to the browser for about `ms` milliseconds: presenting,
// input and audio happen meanwhile. While the page is hidden it sleeps on:
// the game's clock stands still then (page_clock.h), and the game goes on
// where it was when the page is shown again.
void sleepMs(double ms) {
    emscripten_sleep(ms <= 0 ? 0 : static_cast<unsigned>(std::ceil(ms)));
    while (pageHidden()) emscripten_sleep(kHiddenSleepMs);
}

// Sleeps until a key event arrives or `ms` have passed.
EM_ASYNC_JS(void, webSleepUntilKey, (int ms), {
    await new Promise(function(wake) {
        var timer = setTimeout(done, ms);
        function done() {
            clearTimeout(timer);
            Module.vorkWake = null;
            wake();
        }
        Module.vorkWake = done;
    });
});

EM_JS(void, webWake, (), {
    if (Module.vorkWake) Module.vorkWake();
});

// Where the game is, for the page (touch.js holds a tap on a touch key for
// exactly one pass while the game reads passes, and counts the waits a touch
// is held for) and for whoever watches it:
// each wait's end, counted, the clock the game sees then, and whether it was
// a pass.
EM_JS(void, webWaitEnded, (int wasPass, double ticks), {
    Module.vorkWaits = (Module.vorkWaits || 0) + 1;
    Module.vorkTicks = ticks;
    Module.vorkReadsPasses = wasPass != 0;
    if (wasPass && Module.onGamePass) Module.onGamePass();
    if (Module.onGameWait) Module.onGameWait();
});

// The screenshot key: the canvas's picture (320 x 200, each pixel the
// palette's colour for it) as a PNG download named by date and time.
EM_JS(void, webScreenshot, (), {
    var canvas = Module.vorkScreen ? Module.vorkScreen.canvas : null;
    if (!canvas || !canvas.toBlob) return;
    var two = function(n) { return (n < 10 ? "0" : "") + n; };
    var d = new Date();
    var name = "vork-" + d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) +
               "-" + two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + ".png";
    canvas.toBlob(
        function(blob) {
            if (!blob) return;
            var link = document.createElement("a");
            link.href = URL.createObjectURL(blob);
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 10000);
            console.info("vork: the picture is downloaded as " + name);
        },
        "image/png");
});

class WebHost : public Host {
public:
    WebHost() : originMs_(pageClockMs()), hidings_(pageHidings()) {
        // Tick 0 on the page's clock (performance.now() until the page is first
        // hidden), for whoever measures the page from outside: a tick begins
        // every 65536 / 1193182 s after it.
        EM_ASM({ Module.vorkClockOrigin = $0; }, originMs_);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onBlur);
    }

    ~WebHost() override {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        stopSpeaker();
        stopCanvas();
    }

    bool openVideo() override { return openCanvas(); }
    void closeVideo() override { closeCanvas(); }
    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        attachCanvas(page0, palette);
    }

    void setKeyHandler(KeyByteHandler handler) override { keyHandler_ = handler; }

    uint32_t ticks() override { return ticksAtMs(elapsedMs()); }

    void waitForTick(uint32_t tick) override {
        for (;;) {
            service();
            const double left = msAtTick(tick) - elapsedMs();
            if (ticksAtMs(elapsedMs()) >= tick) {
                webWaitEnded(0, ticks());
                return;
            }
            sleepMs(left < 1 ? 1 : left);
        }
    }

    void pass() override {
        service();
        const double now = elapsedMs();
        const int64_t ends = passes_.passEnds(static_cast<int64_t>(now * 1000.0));
        sleepMs(static_cast<double>(ends) / 1000.0 - now);
        service();
        webWaitEnded(1, ticks());
    }

    void poll() override {
        service();
        webSleepUntilKey(kPollMs);
        while (pageHidden()) emscripten_sleep(kHiddenSleepMs);
        service();
        webWaitEnded(0, ticks());
    }

    JoystickReading joystick() override { return readGamepad(controller_); }

    bool startAudio(AudioRenderer renderer) override {
        return startSpeaker(renderer, pageClockMs());
    }

private:
    double elapsedMs() const { return pageClockMs() - originMs_; }

    // What every wait does when it starts and when it wakes: hands over the
    // key bytes that arrived, keeps the speaker's time, and has the canvas
    // show page 0 as it is now, if it changed.
    void service() {
        // Keys held when the page was hidden may have been let go unseen.
        if (const uint32_t hidings = pageHidings(); hidings != hidings_) {
            hidings_ = hidings;
            releaseHeldKeys();
        }
        if (!pending_.empty()) {
            std::vector<uint8_t> bytes;
            bytes.swap(pending_);
            for (uint8_t b : bytes)
                if (keyHandler_ != nullptr) keyHandler_(b);
        }
        keepSpeakerUp(pageClockMs());
        markCanvasChanged();
    }

    void queue(const ScanKey& key, bool pressed) {
        held_.note(key, pressed);
        for (uint8_t b : keyBytes(key, pressed)) pending_.push_back(b);
    }

    static EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self) {
        auto* h = static_cast<WebHost*>(self);
        const std::string_view code(event->code);
        const std::optional<ScanKey> key = scanKeyForCode(code);
        if (!key || (key->code & 0x80) != 0) return EM_FALSE;
        const bool pressed = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
        // Alt+Enter switches fullscreen, as on the desktop; its Enter is the
        // port's and never reaches the game (Alt's bytes do).
        const EnterKey enter =
            key->code == 0x1C && !key->extended ? EnterKey::Main : EnterKey::None;
        switch (h->altEnter_.judge(enter, pressed, event->repeat, event->altKey)) {
            case AltEnterVerdict::Toggle:
                toggleFullscreen();
                return EM_TRUE;
            case AltEnterVerdict::Drop:
                return EM_TRUE;
            case AltEnterVerdict::Game:
                break;
        }
        // The screenshot key is the port's: neither the game nor the browser
        // gets it.
        if (*key == h->screenshotKey_) {
            if (pressed && !event->repeat) webScreenshot();
            return EM_TRUE;
        }
        // A key the player bound reaches the game as its control's key, up
        // as down; a default key the player took away reaches it not at all.
        if (const std::optional<ScanKey> forGame = keyForGame(h->bindings_, *key)) {
            h->queue(*forGame, pressed);
            webWake();
        }
        const bool shortcut = event->ctrlKey || event->metaKey || event->altKey;
        return browserKeepsKey(code, shortcut) ? EM_FALSE : EM_TRUE;
    }

    // Keys held when the page loses the focus never send their release here.
    static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self) {
        static_cast<WebHost*>(self)->releaseHeldKeys();
        return EM_FALSE;
    }

    void releaseHeldKeys() {
        for (const ScanKey& key : held_.letGo()) queue(key, false);
        altEnter_.forget();
    }

    KeyBindings bindings_ = pageSettings().bindings;
    ScanKey screenshotKey_ = pageSettings().screenshotKey;
    ControllerSettings controller_ = pageSettings().controller;
    double originMs_;
    PassSchedule passes_{kMicrosecondsPerSecond};
    uint32_t hidings_;
    KeyByteHandler keyHandler_ = nullptr;
    std::vector<uint8_t> pending_;
    HeldKeys held_;
    AltEnterFilter altEnter_;
};

}  // namespace

std::unique_ptr<Host> makeWebHost() { return std::make_unique<WebHost>(); }

}  // namespace vork
