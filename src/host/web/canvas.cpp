#include "host/web/canvas.h"

#include <emscripten.h>

#include <array>
#include <cstring>

#include "host/host.h"
#include "host/vga_colour.h"

namespace vork {

namespace {

// Every byte a colour table entry can hold, as the 8-bit level it shows.
constexpr std::array<uint8_t, 256> kLevels = [] {
    // Covers all 256 byte values, not just the 64 a six-bit component needs, so the script can
    // index it with any palette byte without a range check.
    std::array<uint8_t, 256> levels{};
    for (size_t c = 0; c < levels.size(); ++c) levels[c] = expandComponent(static_cast<uint8_t>(c));
    return levels;
}();

// Presenting runs in the browser"s animation frames, which only come while
// the game sleeps in a wait: page 0 always holds a finished picture then, and
// it is drawn at most once per display refresh, and only when it changed (an
// animation frame is asked for only then: a still screen costs nothing).
EM_JS(int, webScreenOpen, (int width, int height), {
    var canvas = Module.canvas || document.getElementById("screen");
    if (!canvas || !canvas.getContext) return 0;
    var context = null;
    try {
        context = canvas.getContext("2d", {alpha : false});
    } catch (e) {
        context = null;
    }
    if (!context) return 0;
    canvas.width = width;
    canvas.height = height;
    context.fillStyle = "#000";
    context.fillRect(0, 0, width, height);
    var image = context.createImageData(width, height);
    var screen = {
        canvas : canvas,
        context : context,
        image : image,
        pixels : new Uint32Array(image.data.buffer),
        colours : new Uint32Array(256),
        page : 0,
        palette : 0,
        levels : 0,
        changed : false,
        frame : 0,
        presented : 0
    };
    screen.draw = function() {
        screen.frame = 0;
        if (Module.vorkScreen != screen) return;
        if (!screen.changed || !screen.page) return;
        screen.changed = false;
        var pal = screen.palette;
        var levels = screen.levels;
        for (var c = 0; c < 256; c++) {
            var r = HEAPU8[levels + HEAPU8[pal + 3 * c]];
            var g = HEAPU8[levels + HEAPU8[pal + 3 * c + 1]];
            var b = HEAPU8[levels + HEAPU8[pal + 3 * c + 2]];
            screen.colours[c] = (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
        }
        var page = screen.page;
        var pixels = screen.pixels;
        var colours = screen.colours;
        for (var i = 0; i < pixels.length; i++) pixels[i] = colours[HEAPU8[page + i]];
        screen.context.putImageData(screen.image, 0, 0);
        screen.presented++;
    };
    screen.ask = function() {
        screen.changed = true;
        if (!screen.frame) screen.frame = requestAnimationFrame(screen.draw);
    };
    Module.vorkScreen = screen;
    document.body.classList.add("graphics");
    return 1;
});

EM_JS(void, webScreenClose, (int clearText), {
    var screen = Module.vorkScreen;
    if (screen) {
        cancelAnimationFrame(screen.frame);
        Module.vorkScreen = null;
    }
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen();
    document.body.classList.remove("graphics");
    var text = document.getElementById("console");
    if (text && clearText) text.textContent = "";
});

EM_JS(void, webScreenAttach, (const uint8_t* page, const uint8_t* palette, const uint8_t* levels), {
    var screen = Module.vorkScreen;
    if (!screen) return;
    screen.page = page;
    screen.palette = palette;
    screen.levels = levels;
    screen.ask();
});

EM_JS(void, webScreenChanged, (), {
    if (Module.vorkScreen) Module.vorkScreen.ask();
});

// The empty catch keeps a refused request from surfacing as an unhandled promise rejection.
EM_JS(void, webToggleFullscreen, (), {
    if (document.fullscreenElement) {
        if (document.exitFullscreen) document.exitFullscreen();
        return;
    }
    var stage = document.getElementById("stage") || (Module.vorkScreen && Module.vorkScreen.canvas);
    if (stage && stage.requestFullscreen) stage.requestFullscreen().catch(function(){});
});

const uint8_t* shownPage = nullptr;
const uint8_t* shownPalette = nullptr;
uint64_t shownHash = 0;

// FNV-1a over 8 bytes at a time: page 0 and the palette in one number, to
// tell a picture that changed from one that stands still.
uint64_t pictureHash() {
    uint64_t hash = 14695981039346656037ull;
    auto add = [&](const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i + 8 <= count; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            hash = (hash ^ word) * 1099511628211ull;
        }
    };
    add(shownPage, static_cast<size_t>(kScreenPixels));
    add(shownPalette, static_cast<size_t>(kPaletteBytes));
    return hash;
}

}  // namespace

bool openCanvas() {
    shownPage = nullptr;
    return webScreenOpen(kScreenWidth, kScreenHeight) != 0;
}
void closeCanvas() { webScreenClose(1); }
void stopCanvas() { webScreenClose(0); }
void attachCanvas(const uint8_t* page0, const uint8_t* palette) {
    shownPage = page0;
    shownPalette = palette;
    shownHash = pictureHash();
    webScreenAttach(page0, palette, kLevels.data());
}
void markCanvasChanged() {
    if (shownPage == nullptr || shownPalette == nullptr) return;
    const uint64_t hash = pictureHash();
    if (hash == shownHash) return;
    shownHash = hash;
    webScreenChanged();
}
void toggleFullscreen() { webToggleFullscreen(); }

}  // namespace vork
