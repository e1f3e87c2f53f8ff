// Fuzz target for the replay file reader and the host that plays it. Each
// input is read as a replay file; when its header and records pass the
// check, a stand-in for the game asks the replaying host for exactly what
// the file holds next, call after call, on a stand-in clock that ends the
// run at tick 2000 as a headless run's limit would.
//
// Every input must be refused with a message, or played to its end, a quit
// or an out-of-step stop; libFuzzer's -timeout catches a hang, the
// sanitizers any access out of bounds or undefined behaviour.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/replay/replay_reader.h"
#include "host/replay/replaying_host.h"

using namespace vork;

namespace {

constexpr uint32_t kEndTick = 2000;
constexpr int kMaxCalls = 20000;

class StandInHost final : public Host {
public:
    bool openVideo() override { return true; }
    void closeVideo() override {}
    void attachScreen(const uint8_t*, const uint8_t*) override {}
    void setKeyHandler(KeyByteHandler) override {}
    uint32_t ticks() override { return now_; }
    void waitForTick(uint32_t tick) override { advance(tick > now_ ? tick - now_ : 0); }
    void pass() override { advance(0); }
    void poll() override { advance(0); }
    JoystickReading joystick() override { return {}; }
    bool startAudio(AudioRenderer) override { return false; }

private:
    void advance(uint32_t by) {
        now_ = by >= kEndTick - now_ ? kEndTick : now_ + by;
        if (now_ >= kEndTick) throw QuitRequest{};
    }
    uint32_t now_ = 0;
};

uint64_t keysSeen = 0;
void onKey(uint8_t) { ++keysSeen; }
void render(int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) samples[i] = 0;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "replay fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    ReplayReader reader;
    std::string error;
    if (!reader.open(bytes, error) || !reader.check(error)) {
        if (error.find("damaged at byte ") != 0) fail("a refusal without its position");
        return 0;
    }

    // What the file holds, call by call, read by a second reader.
    ReplayReader script;
    if (!script.open(bytes, error) || !script.check(error))
        fail("the same file read twice differs");

    StandInHost inner;
    ReplaySinks sinks;
    uint64_t samples = 0;
    sinks.samples = [&samples](const int16_t*, size_t n) { samples += n; };
    std::unique_ptr<Host> host = makeReplayingHost(inner, std::move(reader), std::move(sinks));
    try {
        for (int calls = 0; calls < kMaxCalls; ++calls) {
            ReplayCall call;
            if (!script.next(call, error)) break;
            switch (call.kind) {
                case ReplayCall::Kind::Ticks:
                    if (host->ticks() != call.tick) fail("a tick answer that is not the file's");
                    break;
                case ReplayCall::Kind::Wait:
                    host->waitForTick(call.tick);
                    break;
                case ReplayCall::Kind::Pass:
                    host->pass();
                    break;
                case ReplayCall::Kind::Poll:
                    host->poll();
                    break;
                case ReplayCall::Kind::OpenVideo:
                    if (host->openVideo() != call.flag) fail("an openVideo answer not the file's");
                    break;
                case ReplayCall::Kind::CloseVideo:
                    host->closeVideo();
                    break;
                case ReplayCall::Kind::AttachScreen:
                    host->attachScreen(nullptr, nullptr);
                    break;
                case ReplayCall::Kind::SetKeyHandler:
                    host->setKeyHandler(call.flag ? &onKey : nullptr);
                    break;
                case ReplayCall::Kind::StartAudio:
                    if (host->startAudio(&render) != call.flag)
                        fail("a startAudio answer not the file's");
                    break;
                case ReplayCall::Kind::Joystick: {
                    const JoystickReading r = host->joystick();
                    if (r.axisX != call.stick.axisX || r.axisY != call.stick.axisY ||
                        r.buttons != call.stick.buttons || r.attached != call.stick.attached)
                        fail("a joystick answer not the file's");
                    break;
                }
                case ReplayCall::Kind::End:
                    return 0;
            }
        }
    } catch (const QuitRequest&) {
    } catch (const HostAbort& abort) {
        if (abort.exitCode != 2 && abort.exitCode != kReplayOutOfStepExit)
            fail("a stop with another code");
    }
    return 0;
}
