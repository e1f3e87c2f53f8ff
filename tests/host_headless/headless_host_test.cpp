/*
 * Runs the scripted host and checks that what it does falls at an exact virtual time. Here a poll
 * moves the clock by 1 ms, a pass by 1/70 s and waitForTick up to a tick boundary; script lines,
 * snapshots and sound samples come due along that clock. Key bytes go through recordKey into a
 * shared list, stamped with the tick and the poll count. Snapshots can be read once their line has
 * run, but the sound file is read after the host is destroyed.
 */
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <vector>

#include "host/headless/virtual_clock.h"
#include "support/snapshot.h"
#include "support/temp_dir.h"

namespace vork {
namespace {

// What reached the key handler, and when.
struct Received {
    // One entry holds one byte, so a grey key gives two: Up arrives as E0 and then 48h.
    uint8_t byte;
    uint32_t tick;
    int poll;  // how many polls the game had made when it came
};

// The key handler is a plain function without a context argument, so the host whose clock it reads
// has to be a global. It does not own the host, and make points it at the newest one.
Host* current = nullptr;
int pollsMade = 0;
std::vector<Received> received;

// The clock is read inside the handler, so the stamp is the time at which the host delivers the
// byte, not the time at which the wait ends.
void recordKey(uint8_t b) { received.push_back({b, current->ticks(), pollsMade}); }

class HeadlessHostTest : public ::testing::Test {
protected:
    // These globals outlive a test. The renderer's counters further down are not reset here, so
    // the audio tests that read them do it themselves.
    void SetUp() override {
        received.clear();
        pollsMade = 0;
    }
    // The host is a local of the test body and is gone by now, so the pointer would dangle.
    void TearDown() override { current = nullptr; }

    // An empty script means no script path at all, not an empty file. The handler is set after the
    // host is made, so a byte sent during construction would be lost.
    std::unique_ptr<Host> make(const std::string& script, uint32_t maxTicks = 200000,
                               bool withAudio = false) {
        HeadlessOptions options;
        if (!script.empty()) {
            options.scriptPath = (dir / "script.txt").string();
            test::writeTextFile(options.scriptPath, script);
        }
        options.snapDir = dir.path();
        options.maxTicks = maxTicks;
        if (withAudio) options.audioOut = wavPath().string();
        std::string error;
        std::unique_ptr<Host> h = makeHeadlessHost(options, error);
        // A function that returns a value cannot use ASSERT, so a failed make is recorded here and
        // the caller gets null.
        EXPECT_TRUE(h) << error;
        if (h) {
            current = h.get();
            h->setKeyHandler(recordKey);
        }
        return h;
    }

    void poll(Host& h) {
        // Counted before the host runs, so a byte that comes during the first poll is stamped 1.
        // Tests that call the host's poll directly leave the count alone.
        ++pollsMade;
        h.poll();
    }

    std::filesystem::path wavPath() const { return dir / "out.wav"; }

    test::TempDir dir;
};

TEST_F(HeadlessHostTest, ClockUnitsHoldTicksMillisecondsAndPassesExactly) {
    // Multiplied out to stay in integers: a tick is 65536/1193182 s, about 54.925 ms. A tick, a
    // millisecond and a pass must each be a whole number of units, or long sums would drift.
    EXPECT_EQ(kClockUnitsPerTick * 1193182, 65536 * kClockUnitsPerSecond);
    EXPECT_EQ(kClockUnitsPerMs * 1000, kClockUnitsPerSecond);
    EXPECT_EQ(kClockUnitsPerPass * 70, kClockUnitsPerSecond);
}

TEST_F(HeadlessHostTest, WaitsLandOnTickBoundariesWithoutDrift) {
    // The limit is raised because this test itself waits for tick 200000, where the default would
    // end the run.
    auto h = make("", 300000);
    EXPECT_EQ(h->ticks(), 0u);
    for (uint32_t t = 1; t <= 200000; ++t) {
        h->waitForTick(t);
        // FAIL leaves the test at the first wrong tick; an EXPECT could report the same drift many
        // thousand times.
        if (h->ticks() != t) FAIL() << "tick " << t << " reads " << h->ticks();
    }
    // 200000 whole ticks later the clock sits exactly on the boundary: one
    // millisecond more stays in the same tick, one pass short of a tick
    // does not reach the next.
    h->poll();
    EXPECT_EQ(h->ticks(), 200000u);
    h->waitForTick(200000);  // already there: no time passes
    EXPECT_EQ(h->ticks(), 200000u);
    h->waitForTick(150000);  // in the past: no time passes
    EXPECT_EQ(h->ticks(), 200000u);
}

TEST_F(HeadlessHostTest, PassesAndPollsAddUpToWholeSeconds) {
    // 18.2065 ticks a second: after n seconds the tick count is
    // floor(n * 1193182 / 65536) whichever way the second was spent.
    auto h = make("");
    for (int second = 1; second <= 30; ++second) {
        // A pass is about 0.26 of a tick, so rounding at each call would soon show. Five seconds
        // must read 91 (91.03) and thirty must read 546 (546.2).
        for (int i = 0; i < 70; ++i) h->pass();
        EXPECT_EQ(h->ticks(), static_cast<uint32_t>(second * 1193182ull / 65536)) << second;
    }
    auto g = make("");
    for (int second = 1; second <= 30; ++second) {
        for (int i = 0; i < 1000; ++i) g->poll();
        EXPECT_EQ(g->ticks(), static_cast<uint32_t>(second * 1193182ull / 65536)) << second;
    }
}

TEST_F(HeadlessHostTest, KeyLinesArriveInFileOrderAtTheWaitThatReachesThem) {
    auto h = make(
        "2 down KP6\n"
        "2 down Space\n"
        "5 up KP6\n"
        "5.5 down Up\n"
        "5.5 up Up\n"
        "9 down Esc\n");
    h->waitForTick(1);
    EXPECT_TRUE(received.empty());
    h->waitForTick(7);  // one wait passes five lines, each at its own time
    const std::vector<uint8_t> bytes = {0x4D, 0x39, 0xCD, 0xE0, 0x48, 0xE0, 0xC8};
    // ticks() gives whole ticks, so the lines at 5.5 are stamped 5. The two Up lines bring two
    // bytes each, and the Esc at 9 stays out because the wait ends at 7.
    const std::vector<uint32_t> ticks = {2, 2, 5, 5, 5, 5, 5};
    ASSERT_EQ(received.size(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(received[i].byte, bytes[i]) << i;
        EXPECT_EQ(received[i].tick, ticks[i]) << i;
    }
    EXPECT_EQ(h->ticks(), 7u);
}

TEST_F(HeadlessHostTest, ALineBetweenPollsComesAtTheFirstPollAfterIt) {
    // Half a tick is 27.46 ms: the byte comes with the 28th 1 ms poll after
    // tick 3, not the 27th.
    auto h = make("3.5 down Space\n3.5 up Space\n");
    h->waitForTick(3);
    EXPECT_TRUE(received.empty());
    while (received.empty()) poll(*h);
    EXPECT_EQ(pollsMade, 28);
    // Both lines are due at the same moment, so the one poll that passes it delivers both, in file
    // order.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].byte, 0x39);
    EXPECT_EQ(received[1].byte, 0xB9);
}

TEST_F(HeadlessHostTest, KeysAtTimeZeroWaitForTheFirstWait) {
    auto g = make("0 down LShift\n0 down raw:FA\n1 up LShift\n");
    EXPECT_TRUE(received.empty());  // nothing before the game's first wait
    poll(*g);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].byte, 0x2A);
    EXPECT_EQ(received[0].poll, 1);
    EXPECT_EQ(received[1].byte, 0xFA);
}

TEST_F(HeadlessHostTest, BytesWithNoHandlerAreLost) {
    auto h = make("1 down A\n2 down B\n");
    h->setKeyHandler(nullptr);
    h->waitForTick(1);
    h->setKeyHandler(recordKey);
    h->waitForTick(3);
    ASSERT_EQ(received.size(), 1u);
    // 30h is the make code of B. The A sent while no handler was set is not kept for the next one.
    EXPECT_EQ(received[0].byte, 0x30);
}

TEST_F(HeadlessHostTest, JoystickFollowsItsLines) {
    auto h = make(
        "0 joy attach\n"
        "0 joy axes 100 -200\n"
        "2 joy buttons 1\n"
        "3 joy axes -32768 32767\n"
        "3 joy buttons 3\n"
        "4 joy detach\n"
        "5 joy axes 5 5\n"
        "6 joy attach\n");
    // Time 0 holds before the first wait, for the first detection.
    JoystickReading r = h->joystick();
    EXPECT_TRUE(r.attached);
    EXPECT_EQ(r.axisX, 100);
    EXPECT_EQ(r.axisY, -200);
    EXPECT_EQ(r.buttons, 0);

    h->waitForTick(2);
    EXPECT_EQ(h->joystick().buttons, 1);
    // A buttons line leaves the axes as they were.
    EXPECT_EQ(h->joystick().axisX, 100);
    h->waitForTick(3);
    r = h->joystick();
    EXPECT_EQ(r.axisX, -32768);
    EXPECT_EQ(r.axisY, 32767);
    EXPECT_EQ(r.buttons, 3);
    // This wait passes the detach at 4 and the axes line at 5. The latter has no effect on a stick
    // that is not there, and the reading is all zero.
    h->waitForTick(5);
    r = h->joystick();
    EXPECT_FALSE(r.attached);
    EXPECT_EQ(r.buttons, 0);
    EXPECT_EQ(r.axisX, 0);
    h->waitForTick(6);  // plugged in again: centred, no button
    r = h->joystick();
    EXPECT_TRUE(r.attached);
    // Neither the old -32768 nor the 5 sent while detached comes back.
    EXPECT_EQ(r.axisX, 0);
    EXPECT_EQ(r.axisY, 0);
    EXPECT_EQ(r.buttons, 0);
}

TEST_F(HeadlessHostTest, NoJoystickWithoutAScript) {
    auto h = make("");
    EXPECT_FALSE(h->joystick().attached);
}

TEST_F(HeadlessHostTest, QuitLineClosesTheWindowForGood) {
    auto h = make("4 down A\n5 quit\n5 down B\n");
    h->waitForTick(3);
    // The wait asks for tick 100 but is broken off at the quit line.
    EXPECT_THROW(h->waitForTick(100), QuitRequest);
    EXPECT_EQ(h->ticks(), 5u);       // thrown from the moment it came
    ASSERT_EQ(received.size(), 1u);  // the line after it never ran
    EXPECT_THROW(h->poll(), QuitRequest);
    EXPECT_THROW(h->pass(), QuitRequest);
    // Tick 5 is already reached, so this call would normally return without passing time. After a
    // quit it throws too.
    EXPECT_THROW(h->waitForTick(5), QuitRequest);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(HeadlessHostTest, QuitAtTimeZeroEndsTheFirstWait) {
    auto h = make("0 quit\n");
    EXPECT_THROW(h->poll(), QuitRequest);
    EXPECT_EQ(h->ticks(), 0u);
}

TEST_F(HeadlessHostTest, MaxTicksClosesTheWindow) {
    auto h = make("100 down A\n", 100);
    h->waitForTick(99);
    EXPECT_THROW(h->waitForTick(1000), QuitRequest);
    EXPECT_EQ(h->ticks(), 100u);
    EXPECT_EQ(received.size(), 1u);  // lines due at the last moment still run
    EXPECT_THROW(h->poll(), QuitRequest);
    EXPECT_EQ(h->ticks(), 100u);

    // A busy poll runs into the end as well, and stops right on it.
    auto g = make("", 3);
    int polls = 0;
    try {
        // The loop has no end of its own and relies on the QuitRequest at the limit.
        for (;;) {
            g->poll();
            ++polls;
        }
    } catch (const QuitRequest&) {
    }
    EXPECT_EQ(g->ticks(), 3u);
    // Three ticks are 164.78 ms, so 164 polls return. The 165th is cut short at the boundary and
    // throws, which is why it is not counted.
    EXPECT_EQ(polls, static_cast<int>(3 * kClockUnitsPerTick / kClockUnitsPerMs));
}

TEST_F(HeadlessHostTest, SignalsTakeTheQuitPath) {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction before = {};
        // With a null action sigaction only reads the current handler. It has to be read before
        // the host is made, since the host installs its own.
        sigaction(sig, nullptr, &before);
        {
            auto h = make("");
            h->poll();
            // The signal's default action would end the test process, so the host's handler must
            // be in place by now.
            raise(sig);  // the process lives on: the host only notes it
            EXPECT_THROW(h->poll(), QuitRequest);
            EXPECT_THROW(h->waitForTick(10), QuitRequest);
        }
        // The host put the earlier handler back, and a new host starts afresh.
        struct sigaction after = {};
        sigaction(sig, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
        // A quit noted by the last host must not carry over into this one.
        auto g = make("");
        EXPECT_NO_THROW(g->poll());
    }
}

TEST_F(HeadlessHostTest, MalformedScriptIsRefusedWithItsLine) {
    HeadlessOptions options;
    options.scriptPath = (dir / "bad.txt").string();
    test::writeTextFile(options.scriptPath, "1 down A\n2 down Shift\n");
    std::string error;
    EXPECT_EQ(makeHeadlessHost(options, error), nullptr);
    // The first script line is valid, so the 2 shows that lines count from 1 and that the bad one
    // is named. The whole message is compared, so a change of wording breaks this test.
    EXPECT_EQ(error, options.scriptPath + ":2: unknown key name 'Shift'");

    options.scriptPath = (dir / "none.txt").string();
    EXPECT_EQ(makeHeadlessHost(options, error), nullptr);
    EXPECT_NE(error.find("none.txt"), std::string::npos);
}

TEST_F(HeadlessHostTest, VideoAlwaysOpens) {
    auto h = make("");
    EXPECT_TRUE(h->openVideo());
    h->closeVideo();
    EXPECT_TRUE(h->openVideo());
}

// --- snapshots ---

struct Screen {
    // One palette index per pixel, row by row. The palette below holds red, green and blue for
    // each of the 256 colours, in 6 bits each (0 to 63).
    std::vector<uint8_t> page = std::vector<uint8_t>(320 * 200);
    std::vector<uint8_t> palette = std::vector<uint8_t>(256 * 3);
};

TEST_F(HeadlessHostTest, SnapWritesPageZeroThroughThePalette) {
    Screen screen;
    // The value steps by 1 across and by 3 down, modulo 256, so swapped axes or a wrong row length
    // would show.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen.page[y * 320 + x] = static_cast<uint8_t>(x + 3 * y);
    // Three different ramps, all within 0 to 63, so swapped channels show. Blue also tells apart
    // the four blocks of 64 in which red and green repeat.
    for (int i = 0; i < 256; ++i) {
        screen.palette[i * 3] = static_cast<uint8_t>(i % 64);
        screen.palette[i * 3 + 1] = static_cast<uint8_t>(63 - i % 64);
        screen.palette[i * 3 + 2] = static_cast<uint8_t>(i / 4);
    }
    auto h = make("1 snap first\n2 snap second\n");
    // The host keeps these pointers and reads through them at each snap, so the screen has to
    // outlive it. It is declared first and therefore destroyed last.
    h->attachScreen(screen.page.data(), screen.palette.data());
    h->waitForTick(1);
    // The picture is read when the line comes, not later.
    screen.page[0] = 200;
    // Changed in place without attaching again; the second picture must show it.
    screen.palette[0] = 63;
    h->waitForTick(2);

    const test::Snapshot first = test::readSnapshot(dir / "first.png");
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.width, 320);
    EXPECT_EQ(first.height, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(first.at(x, y), static_cast<uint8_t>(x + 3 * y)) << x << "," << y;
    ASSERT_EQ(first.palette.size(), 256u);
    // Widens 6 bits to 8 by repeating the top two bits at the bottom: 63 gives 252 + 3 = 255, and
    // 32 gives 128 + 2 = 130.
    auto widen = [](int c) { return static_cast<uint8_t>((c << 2) | (c >> 4)); };
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(first.palette[i][0], widen(i % 64)) << i;
        EXPECT_EQ(first.palette[i][1], widen(63 - i % 64)) << i;
        EXPECT_EQ(first.palette[i][2], widen(i / 4)) << i;
    }
    // The ends of the 6-bit range reach the ends of the 8-bit one.
    EXPECT_EQ(first.palette[0][0], 0);
    EXPECT_EQ(first.palette[63][0], 255);
    EXPECT_EQ(first.palette[32][0], 130);
    EXPECT_EQ(first.palette[31][0], 125);

    const test::Snapshot second = test::readSnapshot(dir / "second.png");
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.at(0, 0), 200);
    EXPECT_EQ(second.palette[0][0], 255);
}

TEST_F(HeadlessHostTest, SnapBeforeTheScreenIsThereIsBlack) {
    auto h = make("0 snap early\n");
    h->poll();
    const test::Snapshot s = test::readSnapshot(dir / "early.png");
    ASSERT_TRUE(s.ok);
    // No screen was attached, yet the picture has its full size, with index 0 in all 64000 pixels.
    EXPECT_EQ(std::count(s.pixels.begin(), s.pixels.end(), 0), 320 * 200);
    ASSERT_EQ(s.palette.size(), 256u);
    for (const auto& entry : s.palette) EXPECT_EQ(entry, (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(HeadlessHostTest, SnapThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    // Built by hand because make would point snapDir at a folder that exists.
    HeadlessOptions options;
    options.scriptPath = (dir / "script.txt").string();
    test::writeTextFile(options.scriptPath, "1 snap lost\n2 down A\n");
    options.snapDir = dir / "no-such-dir";
    std::string error;
    auto h = makeHeadlessHost(options, error);
    ASSERT_TRUE(h);
    current = h.get();
    h->setKeyHandler(recordKey);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    h->waitForTick(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(err.find("lost.png"), std::string::npos) << err;
    // One newline means one line of report for the one lost picture.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    // The key line after the failed snap still ran.
    EXPECT_EQ(received.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-dir"));
}

TEST_F(HeadlessHostTest, SameScriptGivesTheSameFilesByteForByte) {
    Screen screen;
    for (size_t i = 0; i < screen.page.size(); ++i) screen.page[i] = static_cast<uint8_t>(i * 7);
    for (size_t i = 0; i < screen.palette.size(); ++i)
        screen.palette[i] = static_cast<uint8_t>(i % 64);
    std::string png[2];
    for (int run = 0; run < 2; ++run) {
        auto h = make("3 snap same\n");
        h->attachScreen(screen.page.data(), screen.palette.data());
        h->waitForTick(4);
        png[run] = test::readTextFile(dir / "same.png");
        // Removed so that the second run cannot pass on the file left by the first.
        std::filesystem::remove(dir / "same.png");
    }
    // Two empty strings would compare equal and prove nothing.
    EXPECT_FALSE(png[0].empty());
    EXPECT_EQ(png[0], png[1]);
}

// --- audio ---

// A renderer whose samples count on from call to call, so a lost, doubled
// or reordered chunk shows up in the file.
int64_t rendered = 0;
int calls = 0;
int largestChunk = 0;

void countingRenderer(int16_t* samples, int count) {
    ++calls;
    largestChunk = std::max(largestChunk, count);
    // The values run from 1 to 30000 and start over. They fit in 16 bits and are never 0, so a
    // rendered sample cannot be taken for silence.
    for (int i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(1 + (rendered++ % 30000));
}

// A WAV file in memory, with its little-endian fields put together byte by byte. The sample
// methods count from the end of a 44-byte header and need at least that many bytes, which
// expectPcmHeader asserts.
struct Wav {
    std::string bytes;
    uint32_t u32(size_t at) const {
        uint32_t v = 0;
        // Goes from the highest byte down: 88 58 01 00 gives 15888h, which is 88200.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        return v;
    }
    uint16_t u16(size_t at) const {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                     (static_cast<uint8_t>(bytes[at + 1]) << 8));
    }
    int16_t sample(size_t n) const { return static_cast<int16_t>(u16(44 + 2 * n)); }
    size_t samples() const { return (bytes.size() - 44) / 2; }
};

void expectPcmHeader(const Wav& w) {
    ASSERT_GE(w.bytes.size(), 44u);
    EXPECT_EQ(w.bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes and the data size below leaves out the 44 of
    // the header, so both must match the finished file.
    EXPECT_EQ(w.u32(4), w.bytes.size() - 8);
    EXPECT_EQ(w.bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(w.u32(16), 16u);
    EXPECT_EQ(w.u16(20), 1);  // PCM
    EXPECT_EQ(w.u16(22), 1);  // mono
    EXPECT_EQ(w.u32(24), 44100u);
    // Bytes a second: 44100 samples of 2 bytes each.
    EXPECT_EQ(w.u32(28), 88200u);
    EXPECT_EQ(w.u16(32), 2);
    EXPECT_EQ(w.u16(34), 16);
    EXPECT_EQ(w.bytes.substr(36, 4), "data");
    EXPECT_EQ(w.u32(40), w.bytes.size() - 44);
}

TEST_F(HeadlessHostTest, AudioFileHoldsTheWholeRunSampleForSample) {
    rendered = 0;
    calls = 0;
    largestChunk = 0;
    {
        auto h = make("", 200000, true);
        // At 44100 samples a second these 10 ms are 441 samples, which the file must hold as
        // silence.
        for (int i = 0; i < 10; ++i) h->poll();  // 10 ms before the speaker starts
        EXPECT_FALSE(h->startAudio(countingRenderer));
        for (int i = 0; i < 70; ++i) h->pass();  // one second
        h->waitForTick(200);                     // a long wait: many chunks
        EXPECT_EQ(h->ticks(), 200u);
    }
    Wav w{test::readTextFile(wavPath())};
    expectPcmHeader(w);
    // 200 ticks of 65536 / 1193182 s each, at 44100 samples a second.
    const size_t total = static_cast<size_t>(200ull * 65536 * 44100 / 1193182);
    EXPECT_EQ(w.samples(), total);
    // The renderer is not asked for the 441 samples from before it was set.
    EXPECT_EQ(rendered, static_cast<int64_t>(total - 441));
    // The long wait must be cut up, so that a renderer is never asked for more than 4096 samples
    // at once.
    EXPECT_LE(largestChunk, 4096);
    EXPECT_GT(calls, 1);
    for (size_t n = 0; n < 441; ++n) ASSERT_EQ(w.sample(n), 0) << n;
    for (size_t n = 441; n < total; ++n)
        ASSERT_EQ(w.sample(n), static_cast<int16_t>(1 + (n - 441) % 30000)) << n;
}

TEST_F(HeadlessHostTest, AudioIsFinishedOnTheQuitPath) {
    rendered = 0;
    {
        auto h = make("70 quit\n", 200000, true);
        h->startAudio(countingRenderer);
        // The exception is caught here, and the host is destroyed at the closing brace; the
        // header's sizes must be right after that.
        EXPECT_THROW(h->waitForTick(1000), QuitRequest);
    }
    Wav w{test::readTextFile(wavPath())};
    expectPcmHeader(w);
    // The file ends at tick 70, where the quit came, and not at the 1000 that was asked for.
    EXPECT_EQ(w.samples(), static_cast<size_t>(70ull * 65536 * 44100 / 1193182));
}

TEST_F(HeadlessHostTest, RendererRunsWithoutAnAudioFile) {
    // The tone player keeps its timing from the samples it is asked for.
    rendered = 0;
    auto h = make("");
    h->startAudio(countingRenderer);
    for (int i = 0; i < 70 * 3; ++i) h->pass();
    // Each pass takes 44100 / 70 = 630 samples, so 210 passes take 132300.
    EXPECT_EQ(rendered, 3 * 44100);
}

TEST_F(HeadlessHostTest, AudioFileThatCannotBeMadeIsRefused) {
    HeadlessOptions options;
    options.audioOut = (dir / "no-such-dir" / "out.wav").string();
    std::string error;
    // Unlike a snapshot folder that is missing, this is found when the host is made, and there is
    // no host at all.
    EXPECT_EQ(makeHeadlessHost(options, error), nullptr);
    EXPECT_NE(error.find("out.wav"), std::string::npos) << error;
}

TEST_F(HeadlessHostTest, AudioWriteFailureIsReportedOnceAndTheRunGoesOn) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    rendered = 0;
    HeadlessOptions options;
    options.audioOut = "/dev/full";  // opens, then every write fails
    std::string error;
    testing::internal::CaptureStderr();
    {
        auto h = makeHeadlessHost(options, error);
        ASSERT_TRUE(h) << error;
        h->startAudio(countingRenderer);
        for (int i = 0; i < 70 * 5; ++i) h->pass();
        EXPECT_EQ(h->ticks(), static_cast<uint32_t>(5 * 1193182 / 65536));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Many chunks fail in these five seconds, but a single line comes out. The capture also covers
    // the host's destruction, so finishing the file must not report again.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("/dev/full"), std::string::npos) << err;
    EXPECT_EQ(rendered, 5 * 44100);  // the speaker keeps its timing all the same
}

TEST_F(HeadlessHostTest, AudioFileOfAnEmptyRunIsAValidEmptyWav) {
    { auto h = make("", 200000, true); }
    Wav w{test::readTextFile(wavPath())};
    expectPcmHeader(w);
    // No time has passed, so the file is a header with nothing after it, and its data size is 0.
    EXPECT_EQ(w.samples(), 0u);
}

}  // namespace
}  // namespace vork
