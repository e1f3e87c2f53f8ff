#include "host/web/page_clock.h"

#include <emscripten.h>

namespace vork {

namespace {

// The clock notes the moment the page is hidden (visibilitychange, or a
// freeze, which may come without one) and counts the time until it is shown
// again as lost. Made at its first use.
EM_JS(void, webPageClockStart, (), {
    if (Module.vorkPageClock) return;
    var clock = {lost : 0, since : -1, hidings : 0};
    clock.hide = function() {
        if (clock.since >= 0) return;
        clock.since = performance.now();
        clock.hidings++;
    };
    clock.show = function() {
        if (clock.since < 0 || document.hidden) return;
        clock.lost += performance.now() - clock.since;
        clock.since = -1;
    };
    clock.now = function() {
        return (clock.since >= 0 ? clock.since : performance.now()) - clock.lost;
    };
    document.addEventListener(
        "visibilitychange", function() {
            if (document.hidden)
                clock.hide();
            else
                clock.show();
        });
    document.addEventListener("freeze", clock.hide);
    document.addEventListener("resume", clock.show);
    window.addEventListener("pagehide", clock.hide);
    window.addEventListener("pageshow", clock.show);
    if (document.hidden) clock.hide();
    Module.vorkPageClock = clock;
});

EM_JS(double, webPageClockNow, (), { return Module.vorkPageClock.now(); });
EM_JS(int, webPageHidden, (), { return Module.vorkPageClock.since >= 0 ? 1 : 0; });
EM_JS(int, webPageHidings, (), { return Module.vorkPageClock.hidings; });

void start() {
    static const bool started = [] {
        webPageClockStart();
        return true;
    }();
    (void)started;
}

}  // namespace

double pageClockMs() {
    start();
    return webPageClockNow();
}

bool pageHidden() {
    start();
    return webPageHidden() != 0;
}

uint32_t pageHidings() {
    start();
    return static_cast<uint32_t>(webPageHidings());
}

}  // namespace vork
