// The speaker's stream through waveOut, which every Windows has: a feeding
// thread keeps a few short buffers queued, each filled by the renderer when
// the device hands it back. With no device the renderer is called on the
// game thread as time passes, so the tone player keeps its timing in
// silence.
#pragma once

// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

#include "host/host.h"
#include "host/speaker_catch_up.h"
#include "host/windows/tick_clock.h"

namespace vork::windows {

// Eight buffers of 192 samples: about 35 ms queued. Through Wine's waveOut
// a device that keeps real time ran dry with four (17 ms: gaps of silence in
// every Shot) and with five; six did not. Eight keep a margin on a loaded
// machine, at the cost of 17 ms more before a sound's first sample.
constexpr int kWaveBuffers = 8;
constexpr int kWaveBufferSamples = 192;

class WaveOut {
public:
    WaveOut() = default;
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;
    ~WaveOut() { stop(); }

    // True when a device plays the stream. A second start changes nothing.
    bool start(AudioRenderer renderer, int64_t now, const TickClock& clock);
    void stop();

    // Without a device: renders, and throws away, every sample whose time
    // has come since the stream started.
    void catchUp(int64_t now);

private:
    void feed();
    void queue(WAVEHDR& header);

    AudioRenderer renderer_ = nullptr;
    HWAVEOUT device_ = nullptr;
    HANDLE bufferDone_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::thread feeder_;
    std::array<WAVEHDR, kWaveBuffers> headers_{};
    std::array<std::array<int16_t, kWaveBufferSamples>, kWaveBuffers> buffers_{};

    bool silent_ = false;  // the game thread renders
    SpeakerCatchUp catchUp_;
};

}  // namespace vork::windows
