// Fuzz target for the replay file reader and the host that plays it. Each
// input is read as a replay file twice: as it is, and with its header's and
// blocks' sums put right (so that the fuzzer reaches the records behind
// them). When a file passes the check, a stand-in for the game asks the
// replaying host for exactly what the file holds next, call after call, on
// a stand-in clock that ends the run at tick 2000 as a headless run's limit
// would; at the end mark the host's verdict on the digest must be the
// file's: clean exactly when the sound and the last picture it was given
// are the ones the digest holds.
//
// Every input must be refused with a message, or played to its end, a quit
// or an out-of-step stop; libFuzzer's -timeout catches a hang, the
// sanitizers any access out of bounds or undefined behaviour.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/host_replay/replay_bytes.h"
#include "host/replay/replay_format.h"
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

uint8_t page0[kScreenPixels];
uint8_t palette[kPaletteBytes];

// The input with its sums put right: the header's where the reader found
// it wrong, then every whole block's.
std::string withSumsRight(const uint8_t* data, size_t size) {
    std::string file(reinterpret_cast<const char*>(data), size);
    ReplayReader reader;
    std::string error;
    if (!reader.open(std::vector<uint8_t>(data, data + size), error)) {
        const std::string wrong = "the header's sum is wrong";
        if (error.find(wrong) == std::string::npos) return file;
        const size_t at = std::stoul(error.substr(error.find("byte ") + 5));
        if (file.size() < at + 4) return file;
        std::string sum;
        appendUint32(sum, crc32Of(reinterpret_cast<const uint8_t*>(file.data()), at));
        file.replace(at, 4, sum);
    }
    const size_t start = vork::test::recordsStartOf(file);
    if (start == 0) return file;
    vork::test::resum(file, start, vork::test::replayBlocks(file, start));
    return file;
}

void play(const std::vector<uint8_t>& bytes);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    play(std::vector<uint8_t>(data, data + size));
    const std::string right = withSumsRight(data, size);
    play(std::vector<uint8_t>(right.begin(), right.end()));
    return 0;
}

namespace {

void play(const std::vector<uint8_t>& bytes) {
    ReplayReader reader;
    std::string error;
    if (!reader.open(bytes, error) || !reader.check(error)) {
        if (error.find("damaged at byte ") != 0) fail("a refusal without its position");
        return;
    }

    // What the file holds, call by call, read by a second reader.
    ReplayReader script;
    if (!script.open(bytes, error) || !script.check(error))
        fail("the same file read twice differs");

    StandInHost inner;
    ReplaySinks sinks;
    uint32_t soundMade = 0;
    uint32_t lastPicture = 0;
    sinks.samples = [&soundMade](const int16_t* s, size_t n) {
        soundMade = soundSum(s, n, soundMade);
    };
    std::unique_ptr<ReplayingHost> host =
        makeReplayingHost(inner, std::move(reader), std::move(sinks));
    try {
        for (int calls = 0; calls < kMaxCalls; ++calls) {
            ReplayCall call;
            if (!script.next(call, error)) break;
            try {
                switch (call.kind) {
                    case ReplayCall::Kind::Ticks:
                        if (host->ticks() != call.tick)
                            fail("a tick answer that is not the file's");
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
                        if (host->openVideo() != call.flag)
                            fail("an openVideo answer not the file's");
                        break;
                    case ReplayCall::Kind::CloseVideo:
                        lastPicture = pictureSum(page0, palette);
                        host->closeVideo();
                        break;
                    case ReplayCall::Kind::AttachScreen:
                        host->attachScreen(page0, palette);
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
                    case ReplayCall::Kind::End: {
                        const bool same =
                            call.digest == ReplayDigest{soundMade, lastPicture} && !script.cut();
                        if (host->finishedCleanly() != same)
                            fail("a verdict on the digest that is not the file's");
                        return;
                    }
                }
            } catch (const QuitRequest&) {
                // The recorded quit: the game's way out goes on, checked.
                // Else the stand-in clock's end, after which nothing is.
                if (!call.quit) return;
            }
        }
    } catch (const HostAbort& abort) {
        if (abort.exitCode != 2 && abort.exitCode != kReplayOutOfStepExit)
            fail("a stop with another code");
    }
}

}  // namespace
