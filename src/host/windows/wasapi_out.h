// The speaker's stream through WASAPI in shared mode, driven by the
// device's event: a thread of its own waits for the device to ask, and
// fills what it lacks of a short buffer. A device that has played only
// silence for a while rests (host/speaker_rest.h): its client is let go,
// so nothing wakes while the speaker is silent (a stopped client still
// ticks under Wine), and the game thread keeps the stream's time. The next
// sound makes a client anew and fills it from the sound's first sample on.
#pragma once

// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>
// clang-format on

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/speaker_catch_up.h"
#include "host/speaker_rest.h"
#include "host/windows/tick_clock.h"

namespace vork::windows {

// The buffer asked for, in 100 ns units: 20 ms (Wine's pulse driver makes it
// three of its periods at least).
constexpr int64_t kWasapiBufferTime = 200000;

class WasapiOut {
public:
    WasapiOut() = default;
    WasapiOut(const WasapiOut&) = delete;
    WasapiOut& operator=(const WasapiOut&) = delete;
    ~WasapiOut() { stop(); }

    // True when a device plays the stream; false (and nothing started) when
    // none opens.
    bool start(AudioRenderer renderer, const TickClock& clock);
    void stop();

    // On the game thread, every turn of a wait: while the device rests,
    // renders (and throws away) every sample whose time has come.
    void serve(int64_t now);
    // A sound is coming: a resting device plays again from its next buffer.
    void wake();

private:
    void run();
    bool open();
    void close();
    bool fill();
    void rest(bool lost);

    AudioRenderer renderer_ = nullptr;
    const TickClock* clock_ = nullptr;
    std::thread thread_;
    HANDLE ready_ = nullptr;    // the device asks for samples
    HANDLE control_ = nullptr;  // wake or stop
    HANDLE opened_ = nullptr;   // the first open is done
    std::atomic<bool> stopping_{false};
    bool openedOk_ = false;

    // The device's thread only.
    IMMDevice* device_ = nullptr;
    IAudioClient* client_ = nullptr;
    IAudioRenderClient* render_ = nullptr;
    UINT32 bufferFrames_ = 0;

    // Whoever renders holds this: the device's thread while it plays, the
    // game thread while the device rests.
    std::mutex lock_;
    std::atomic<bool> resting_{false};
    bool lost_ = false;  // the device went away: the game thread renders for good
    SpeakerCatchUp catchUp_;
    std::vector<int16_t> pending_;
    QuietCount quiet_;
};

}  // namespace vork::windows
