#include "host/web/speaker.h"

#include <emscripten.h>

#include <cstdint>

#include "host/host.h"
#include "host/web/web_clock.h"

namespace vork {

namespace {

AudioRenderer renderer = nullptr;
double originMs = 0;
uint64_t rendered = 0;  // samples handed out since the start, heard or not

constexpr int kChunk = 8192;
int16_t chunk[kChunk];

// The browser's callback asks for a buffer's worth ahead of what it plays, so
// it stays ahead of the clock while it runs. Falling this far behind means it
// has stopped calling.
constexpr uint64_t kStalledSamples = kAudioRate / 4;

int16_t* render(int count) {
    if (count > kChunk) count = kChunk;
    if (renderer != nullptr) {
        renderer(chunk, count);
    } else {
        for (int i = 0; i < count; ++i) chunk[i] = 0;
    }
    rendered += static_cast<uint64_t>(count);
    return chunk;
}

// One mono ScriptProcessor at the game's own rate (no resampling).
// The context starts suspended until the first key or click; the page is told
// about its state so that it can say how to turn the sound on.
EM_JS(int, webAudioOpen, (int rate), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context({sampleRate : rate});
    } catch (e) {
        return 0;
    }
    if (context.sampleRate != rate) {
        context.close();
        return 0;
    }
    var node = context.createScriptProcessor(2048, 0, 1);
    var audio = {context : context, node : node, callbacks : 0, peak : 0};
    node.onaudioprocess = function(event) {
        var out = event.outputBuffer.getChannelData(0);
        var at = _vorkWebRenderAudio(out.length) >> 1;
        var peak = audio.peak;
        for (var i = 0; i < out.length; i++) {
            var s = HEAP16[at + i];
            out[i] = s / 32768;
            if (s > peak)
                peak = s;
            else if (-s > peak)
                peak = -s;
        }
        audio.peak = peak;
        audio.callbacks++;
    };
    node.connect(context.destination);
    audio.resume = function() {
        if (context.state == "suspended") context.resume().catch(function(){});
    };
    audio.told = function() {
        if (Module.onAudioState) Module.onAudioState(context.state);
    };
    context.onstatechange = audio.told;
    [ "keydown", "pointerdown", "touchend" ].forEach(
        function(type) { window.addEventListener(type, audio.resume, true); });
    Module.vorkAudio = audio;
    audio.told();
    return 1;
});

EM_JS(int, webAudioRunning, (), {
    var audio = Module.vorkAudio;
    return audio && audio.context.state == "running" ? 1 : 0;
});

EM_JS(void, webAudioClose, (), {
    var audio = Module.vorkAudio;
    if (!audio) return;
    [ "keydown", "pointerdown", "touchend" ].forEach(
        function(type) { window.removeEventListener(type, audio.resume, true); });
    audio.node.onaudioprocess = null;
    audio.node.disconnect();
    audio.context.close().catch(function(){});
    audio.context.onstatechange = null;
    if (Module.onAudioState) Module.onAudioState("closed");
});

}  // namespace

// The browser's audio callback: the next `count` samples, valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* vorkWebRenderAudio(int count) { return render(count); }

bool startSpeaker(AudioRenderer r, double nowMs) {
    renderer = r;
    originMs = nowMs;
    rendered = 0;
    return webAudioOpen(kAudioRate) != 0;
}

void keepSpeakerUp(double nowMs) {
    if (renderer == nullptr) return;
    const uint64_t due = samplesAtMs(nowMs - originMs, kAudioRate);
    if (rendered >= due) return;
    if (webAudioRunning() != 0 && due - rendered < kStalledSamples) return;
    while (rendered < due) {
        const uint64_t left = due - rendered;
        render(left < kChunk ? static_cast<int>(left) : kChunk);
    }
}

void stopSpeaker() {
    webAudioClose();
    renderer = nullptr;
}

}  // namespace vork
