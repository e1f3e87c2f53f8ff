/*
 * Plays the renderer's samples through a set of waveOut buffers or, when no device can be used,
 * has them rendered and dropped as time passes. start() prepares the headers before it launches
 * the feeder thread, which then does the rendering; stop() joins that thread before it touches the
 * headers. In the silent case catchUp() renders on its caller's thread instead.
 */
#include "host/windows/wave_out.h"

#include "host/windows/speaker_format.h"

namespace vork::windows {

bool WaveOut::start(AudioRenderer renderer, int64_t now, const TickClock& clock) {
    if (renderer_ != nullptr || renderer == nullptr) return device_ != nullptr;
    renderer_ = renderer;

    WAVEFORMATEX format = speakerFormat();
    bufferDone_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (bufferDone_ != nullptr &&
        waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone_), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        device_ = nullptr;
    }
    if (device_ != nullptr) {
        bool prepared = true;
        for (int i = 0; i < kWaveBuffers; ++i) {
            WAVEHDR& h = headers_[static_cast<size_t>(i)];
            h = WAVEHDR{};
            h.lpData = reinterpret_cast<LPSTR>(buffers_[static_cast<size_t>(i)].data());
            h.dwBufferLength = kWaveBufferSamples * sizeof(int16_t);
            prepared = prepared && waveOutPrepareHeader(device_, &h, sizeof h) == MMSYSERR_NOERROR;
        }
        if (prepared) {
            stopping_.store(false);
            feeder_ = std::thread([this] { feed(); });
            return true;
        }
        stop();
        // stop() has released the device and the headers prepared so far, but it also cleared
        // renderer_, which the silent path below needs.
        renderer_ = renderer;
    }
    // No device: the same samples, made as time passes and thrown away.
    silent_ = true;
    catchUp_.begin(now, clock.frequency());
    return false;
}

void WaveOut::queue(WAVEHDR& header) {
    renderer_(reinterpret_cast<int16_t*>(header.lpData), kWaveBufferSamples);
    // Clears the done bit alone, as waveOutWrite needs the prepared bit to stay. This comes before
    // the write because the device sets the bit again when it finishes.
    header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    waveOutWrite(device_, &header, sizeof header);
}

void WaveOut::feed() {
    for (WAVEHDR& h : headers_) queue(h);
    while (!stopping_.load()) {
        // Several buffers may finish on one signal of this auto-reset event, so each turn looks at
        // all headers; after 50 ms it looks without a signal.
        WaitForSingleObject(bufferDone_, 50);
        // Every buffer the device has finished with goes back in the queue,
        // oldest first.
        for (WAVEHDR& h : headers_) {
            if (stopping_.load()) break;
            if ((h.dwFlags & WHDR_DONE) != 0) queue(h);
        }
    }
}

void WaveOut::stop() {
    if (feeder_.joinable()) {
        stopping_.store(true);
        SetEvent(bufferDone_);
        feeder_.join();
    }
    if (device_ != nullptr) {
        waveOutReset(device_);  // hands every queued buffer back
        for (WAVEHDR& h : headers_) {
            if ((h.dwFlags & WHDR_PREPARED) != 0) waveOutUnprepareHeader(device_, &h, sizeof h);
        }
        waveOutClose(device_);
        device_ = nullptr;
    }
    if (bufferDone_ != nullptr) CloseHandle(bufferDone_);
    bufferDone_ = nullptr;
    silent_ = false;
    renderer_ = nullptr;
}

void WaveOut::catchUp(int64_t now) {
    if (silent_) catchUp_.renderDue(renderer_, now);
}

}  // namespace vork::windows
