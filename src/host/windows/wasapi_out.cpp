#include "host/windows/wasapi_out.h"

#include <objbase.h>

#include "host/windows/speaker_format.h"

namespace vork::windows {

namespace {

template <typename T>
void release(T*& p) {
    if (p != nullptr) p->Release();
    p = nullptr;
}

IMMDevice* defaultDevice() {
    IMMDeviceEnumerator* devices = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(&devices)))) {
        return nullptr;
    }
    IMMDevice* device = nullptr;
    if (FAILED(devices->GetDefaultAudioEndpoint(eRender, eConsole, &device))) device = nullptr;
    devices->Release();
    return device;
}

// The game's own format: the device converts it if it mixes in another.
HRESULT initialise(IAudioClient* client) {
    WAVEFORMATEX format = speakerFormat();
    const DWORD convert =
        AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
    return client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK | convert,
                              kWasapiBufferTime, 0, &format, nullptr);
}

}  // namespace

bool WasapiOut::start(AudioRenderer renderer, const TickClock& clock) {
    if (renderer_ != nullptr || renderer == nullptr) return openedOk_;
    renderer_ = renderer;
    clock_ = &clock;
    ready_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    control_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    opened_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ready_ == nullptr || control_ == nullptr || opened_ == nullptr) {
        stop();
        return false;
    }
    stopping_.store(false);
    resting_.store(false);
    lost_ = false;
    quiet_.reset();
    thread_ = std::thread([this] { run(); });
    WaitForSingleObject(opened_, INFINITE);
    if (!openedOk_) {
        stop();
        return false;
    }
    return true;
}

void WasapiOut::stop() {
    if (thread_.joinable()) {
        stopping_.store(true);
        SetEvent(control_);
        thread_.join();
    }
    for (HANDLE* h : {&ready_, &control_, &opened_}) {
        if (*h != nullptr) CloseHandle(*h);
        *h = nullptr;
    }
    renderer_ = nullptr;
    openedOk_ = false;
    resting_.store(false);
    pending_.clear();
}

void WasapiOut::run() {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    openedOk_ = com && open();
    SetEvent(opened_);
    while (openedOk_ && !stopping_.load()) {
        if (client_ == nullptr) {
            if (resting_.load()) {
                WaitForSingleObject(control_, INFINITE);
            } else if (!open()) {
                rest(true);
            }
            continue;
        }
        // The device asks once a period; the limit only guards a device
        // that stopped asking.
        const HANDLE handles[2] = {ready_, control_};
        WaitForMultipleObjects(2, handles, FALSE, 1000);
        if (stopping_.load()) break;
        if (!fill()) {
            // The device went away (or another became the default): the
            // default one now, else silence for good.
            close();
            release(device_);
            if (!open()) rest(true);
        } else if (quiet_.restDue(bufferFrames_)) {
            close();
            rest(false);
        }
    }
    close();
    release(device_);
    if (com) CoUninitialize();
}

bool WasapiOut::open() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A device that went away (or stopped being the default) is looked
        // up again once.
        if (attempt > 0) release(device_);
        if (device_ == nullptr) device_ = defaultDevice();
        if (device_ == nullptr) return false;
        if (FAILED(device_->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                     reinterpret_cast<void**>(&client_)))) {
            client_ = nullptr;
            continue;
        }
        if (SUCCEEDED(initialise(client_)) && SUCCEEDED(client_->GetBufferSize(&bufferFrames_)) &&
            SUCCEEDED(client_->SetEventHandle(ready_)) &&
            SUCCEEDED(client_->GetService(__uuidof(IAudioRenderClient),
                                          reinterpret_cast<void**>(&render_)))) {
            // The whole buffer before the start, so it begins full.
            if (fill() && SUCCEEDED(client_->Start())) return true;
        }
        close();
    }
    return false;
}

void WasapiOut::close() {
    if (client_ != nullptr) client_->Stop();
    release(render_);
    release(client_);
}

bool WasapiOut::fill() {
    UINT32 padding = 0;
    if (FAILED(client_->GetCurrentPadding(&padding))) return false;
    if (padding >= bufferFrames_) return true;
    const UINT32 frames = bufferFrames_ - padding;
    BYTE* data = nullptr;
    if (FAILED(render_->GetBuffer(frames, &data))) return false;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        const bool silent = fillDeviceBuffer(renderer_, pending_, reinterpret_cast<int16_t*>(data),
                                             static_cast<int>(frames));
        quiet_.note(silent, static_cast<int>(frames));
    }
    return SUCCEEDED(render_->ReleaseBuffer(frames, 0));
}

// The game thread renders from now on: for good when the device was lost,
// else until the next wake (unless one came while the client closed).
void WasapiOut::rest(bool lost) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (!lost && !quiet_.restDue(bufferFrames_)) return;
    lost_ = lost_ || lost;
    catchUp_.begin(clock_->now(), clock_->frequency());
    resting_.store(true);
}

void WasapiOut::serve(int64_t now) {
    if (!resting_.load()) return;
    bool sounded = false;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (!resting_.load()) return;
        sounded = catchUp_.renderDue(renderer_, now, lost_ ? nullptr : &pending_);
    }
    // A sound that came without a wake (a replay's queued sound): the
    // device plays it from its first sample on.
    if (sounded) wake();
}

void WasapiOut::wake() {
    const std::lock_guard<std::mutex> hold(lock_);
    quiet_.reset();
    if (!resting_.load() || lost_) return;
    resting_.store(false);
    SetEvent(control_);
}

}  // namespace vork::windows
