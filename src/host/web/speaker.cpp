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

// While the browser plays, it keeps a short queue of samples ahead of what it
// plays, so it stays ahead of the clock. Falling this far behind means it has
// stopped playing (a suspended context, a sleeping tab).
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

// The page makes the audio context (at the gesture that starts the game, so
// that it runs from the first tone) and loads the speaker's worklet into it;
// failing that, the context is made here and starts at the first key or
// click. The samples go to the worklet in blocks, keeping its queue at
// `depth` samples: the tone clock's step plus the queue is the delay from a
// sound's request to the page's output. The browser takes a few quanta at a
// time (every 10 ms in Chromium), so a shorter queue runs dry whenever the
// page's thread is busy for a moment. The depth adapts: when the worklet has
// run dry it grows by two quanta, once a second at most (one long stall
// should not leave every later sound late), up to 4096, and after ten
// seconds without running dry it shrinks by one quantum a second, back to
// 1024. Where there is no worklet, a
// ScriptProcessor pulls them instead, a buffer at a time. Either plays at
// the game's own rate: no resampling.
EM_JS(int, webAudioOpen, (int rate), {
    var context = Module.vorkAudioContext;
    if (!context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return 0;
        try {
            context = new Context({sampleRate : rate});
        } catch (e) {
            return 0;
        }
        Module.vorkAudioContext = context;
    }
    if (context.sampleRate != rate) {
        context.close();
        return 0;
    }
    var audio = {
        context : context,
        node : null,
        sent : 0,
        played : 0,
        starved : 0,
        depth : 1024,
        shallowest : 1024,
        deepest : 4096,
        calmSince : performance.now(),
        grown : -1e9
    };
    audio.adapt = function(starved) {
        var now = performance.now();
        if (starved > audio.starved) {
            if (now - audio.grown >= 1000) {
                audio.depth = Math.min(audio.deepest, audio.depth + 256);
                audio.grown = now;
            }
            audio.calmSince = now;
        } else if (audio.depth > audio.shallowest && now - audio.calmSince > 10000) {
            audio.depth = Math.max(audio.shallowest, audio.depth - 128);
            audio.calmSince = now - 9000;
        }
        audio.starved = starved;
    };
    function samplesAt(at, count, into, offset) {
        for (var i = 0; i < count; i++) into[offset + i] = HEAP16[at + i] / 32768;
    }
    if (Module.vorkWorkletReady && typeof AudioWorkletNode == "function") {
        var node = new AudioWorkletNode(
            context, "vork-speaker",
            {numberOfInputs : 0, numberOfOutputs : 1, outputChannelCount : [1]});
        audio.feed = function() {
            if (audio.stopped) return;
            var want = audio.depth - (audio.sent - audio.played);
            while (want > 0) {
                var n = want < 4096 ? want : 4096;
                var block = new Float32Array(n);
                samplesAt(_vorkWebRenderAudio(n) >> 1, n, block, 0);
                node.port.postMessage(block, [block.buffer]);
                audio.sent += n;
                want -= n;
            }
        };
        node.port.onmessage = function(event) {
            audio.played = event.data.played;
            audio.adapt(event.data.starved);
            audio.feed();
        };
        audio.kind = "worklet";
        audio.node = node;
    } else {
        var processor = context.createScriptProcessor(1024, 0, 1);
        processor.onaudioprocess = function(event) {
            var out = event.outputBuffer.getChannelData(0);
            samplesAt(_vorkWebRenderAudio(out.length) >> 1, out.length, out, 0);
        };
        audio.feed = function(){};
        audio.kind = "script-processor";
        audio.node = processor;
    }
    audio.node.connect(context.destination);
    audio.resume = function() {
        if (context.state == "suspended") context.resume().catch(function(){});
    };
    audio.told = function() {
        if (Module.onAudioState) Module.onAudioState(context.state);
    };
    context.addEventListener("statechange", audio.told);
    [ "keydown", "mousedown", "pointerup", "touchend" ].forEach(
        function(type) { window.addEventListener(type, audio.resume, true); });
    // A hidden page is silent, and sounds again where it was when it is shown
    // (the game's clock stands still meanwhile).
    audio.hide = function() {
        if (audio.hidden) return;
        audio.hidden = true;
        if (context.state == "running") context.suspend().catch(function(){});
    };
    audio.show = function() {
        if (!audio.hidden || document.hidden) return;
        audio.hidden = false;
        context.resume().catch(function(){});
    };
    audio.visibility = function() {
        if (document.hidden)
            audio.hide();
        else
            audio.show();
    };
    document.addEventListener("visibilitychange", audio.visibility);
    document.addEventListener("freeze", audio.hide);
    document.addEventListener("resume", audio.show);
    if (document.hidden) audio.hide();
    Module.vorkAudio = audio;
    audio.told();
    return 1;
});

EM_JS(int, webAudioRunning, (), {
    var audio = Module.vorkAudio;
    return audio && audio.context.state == "running" ? 1 : 0;
});

EM_JS(void, webAudioFeed, (), {
    if (Module.vorkAudio) Module.vorkAudio.feed();
});

EM_JS(void, webAudioClose, (), {
    var audio = Module.vorkAudio;
    if (!audio) return;
    audio.stopped = true;
    [ "keydown", "mousedown", "pointerup", "touchend" ].forEach(
        function(type) { window.removeEventListener(type, audio.resume, true); });
    document.removeEventListener("visibilitychange", audio.visibility);
    document.removeEventListener("freeze", audio.hide);
    document.removeEventListener("resume", audio.show);
    if (audio.kind == "worklet") {
        audio.node.port.onmessage = null;
        audio.node.port.postMessage("stop");
    } else {
        audio.node.onaudioprocess = null;
    }
    audio.node.disconnect();
    audio.context.removeEventListener("statechange", audio.told);
    audio.context.close().catch(function(){});
    if (Module.onAudioState) Module.onAudioState("closed");
});

}  // namespace

// The browser's side of the stream: the next `count` samples, valid until the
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
    if (webAudioRunning() != 0) {
        // Tops the queue up between the worklet's reports as well.
        webAudioFeed();
        if (rendered >= due || due - rendered < kStalledSamples) return;
    }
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
