// The whole program recording a headless session and playing it again:
// the same standard output, byte-identical WAV and pictures; and a replay
// that cannot be the session it claims stops with where and why.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/replay/replay_reader.h"
#include "replay_bytes.h"
#include "support/fixture_pictures.h"
#include "support/headless_run.h"

namespace vork::test {
namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Into the menu's first information screen and back, a round with keys
// held, pictures on the way, and the window closed.
constexpr const char* kSession = R"(0 joy attach
30 snap splash
120 down KP2
121 up KP2
140 down Enter
141 up Enter
200 snap info
230 down Space
231 up Space
300 down Enter
301 up Enter
400 snap round
410 down KP4
450 up KP4
460 down LCtrl
470 up LCtrl
500 snap later
700 quit
)";

struct Recorded {
    HeadlessRun run;
    RunResult result;
    std::filesystem::path file() const { return run.snapDir().parent_path() / "session.vrp"; }
};

void record(Recorded& r, const std::vector<std::string>& extra = {}) {
    writeFixtureSet(r.run.dataDir());
    std::vector<std::string> args = {"--record", r.file().string(), "--audio-out",
                                     r.run.audioFile().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    r.result = r.run.run(kSession, args);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
}

RunResult replay(const Recorded& r, const std::filesystem::path& file,
                 const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--data", r.run.dataDir().string(), "--replay",
                                     file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runVork(args);
}

TEST(RecordReplay, AHeadlessSessionPlaysAgainByteForByte) {
    Recorded r;
    record(r, {"ZOTH"});
    TempDir out;
    const RunResult again = replay(r, r.file(),
                                   {"--snap-dir", out.path().string(), "--snap-at",
                                    "30,200,400,500", "--audio-out", (out / "again.wav").string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, r.result.out);
    EXPECT_EQ(readAll(out / "again.wav"), readAll(r.run.audioFile()));
    EXPECT_GT(readAll(out / "again.wav").size(), 44u * 1000);
    const std::vector<std::pair<const char*, const char*>> pictures = {
        {"splash", "tick-30"}, {"info", "tick-200"}, {"round", "tick-400"}, {"later", "tick-500"}};
    for (const auto& [recorded, replayed] : pictures) {
        const std::string a = readAll(r.run.snap(recorded));
        EXPECT_FALSE(a.empty()) << recorded;
        EXPECT_EQ(a, readAll(out / (std::string(replayed) + ".png"))) << recorded;
    }
}

TEST(RecordReplay, TheRecordingDoesNotChangeTheRun) {
    Recorded r;
    record(r);
    HeadlessRun plain;
    writeFixtureSet(plain.dataDir());
    const RunResult direct = plain.run(kSession, {"--audio-out", plain.audioFile().string()});
    EXPECT_EQ(direct.out, r.result.out);
    EXPECT_EQ(readAll(plain.audioFile()), readAll(r.run.audioFile()));
    EXPECT_EQ(readAll(plain.snap("round")), readAll(r.run.snap("round")));
}

TEST(RecordReplay, TimedemoSaysHowManyFramesRanHowFast) {
    Recorded r;
    record(r);
    const RunResult again = replay(r, r.file(), {"--timedemo"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, r.result.out);  // standard output is the game's alone
    EXPECT_NE(again.err.find("timedemo: "), std::string::npos) << again.err;
    EXPECT_NE(again.err.find(" frames in "), std::string::npos) << again.err;
}

TEST(RecordReplay, OtherPicturesStopTheReplayBeforeItStarts) {
    Recorded r;
    record(r);
    writeSolidPicture(r.run.dataDir() / "vork_vol.003", 1);
    const RunResult again = replay(r, r.file());
    EXPECT_EQ(again.exitCode, 4);
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("vork_vol.003 differs"), std::string::npos) << again.err;
}

// A ticks() answer changed in the middle of the session: the game then asks
// to wait for another tick than the recorded one.
TEST(RecordReplay, AnAnswerChangedPutsTheGameOutOfStep) {
    Recorded r;
    record(r);
    std::string bytes = readAll(r.file());
    ReplayReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(std::vector<uint8_t>(bytes.begin(), bytes.end()), error)) << error;
    size_t at = std::string::npos;
    size_t seen = 0;
    ReplayCall call;
    // The 100th, or the last before it, that is written out (not a repeat's copy).
    while (reader.next(call, error))
        if (call.kind == ReplayCall::Kind::Ticks &&
            static_cast<uint8_t>(bytes[call.position]) < 20 && ++seen <= 100)
            at = call.position;
    ASSERT_NE(at, std::string::npos);
    const size_t start = recordsStartOf(bytes);
    const std::vector<ReplayBlock> blocks = replayBlocks(bytes, start);
    bytes[at] = static_cast<char>(bytes[at] + 5);
    resum(bytes, start, blocks);  // as a hostile file would
    const auto changed = r.file().parent_path() / "changed.vrp";
    writeAll(changed, bytes);
    const RunResult again = replay(r, changed);
    EXPECT_EQ(again.exitCode, 4) << again.err;
    EXPECT_NE(again.err.find("out of step at tick "), std::string::npos) << again.err;
    EXPECT_NE(again.err.find(", call "), std::string::npos) << again.err;
}

// A file cut anywhere (a full disk, a killed program) plays up to its last
// whole group and then says at which tick it ran out: never a refusal, and
// never a clean end.
TEST(RecordReplay, ACutFileReplaysToItsLastWholeGroupThenSaysSo) {
    Recorded r;
    record(r);
    const std::string bytes = readAll(r.file());
    const size_t start = recordsStartOf(bytes);
    std::vector<size_t> lengths;
    for (size_t len = bytes.size() - 1; len + 40 > bytes.size(); --len) lengths.push_back(len);
    for (size_t k = 1; k < 10; ++k) lengths.push_back(start + (bytes.size() - start) * k / 10);
    bool saidTheCut = false;
    for (const size_t len : lengths) {
        const auto cut = r.file().parent_path() / "cut.vrp";
        writeAll(cut, bytes.substr(0, len));
        const RunResult again = replay(r, cut);
        EXPECT_EQ(again.exitCode, 4) << len << ": " << again.err;
        EXPECT_NE(again.err.find("ran out at tick "), std::string::npos)
            << len << ": " << again.err;
        saidTheCut |= again.err.find("cut short inside the block at byte ") != std::string::npos;
    }
    EXPECT_TRUE(saidTheCut);
}

// Any byte of the records or the header changed: the sums find it before
// the game starts (nothing is printed, exit code 2).
TEST(RecordReplay, ADamagedRecordingIsRefusedBeforeTheGameStarts) {
    Recorded r;
    record(r);
    const std::string bytes = readAll(r.file());
    const size_t start = recordsStartOf(bytes);
    std::vector<size_t> places = {start - 10, start - 1};  // the header's last picture, its sum
    for (const ReplayBlock& b : replayBlocks(bytes, start))
        for (size_t k = 0; k < 8; ++k) places.push_back(b.records + b.size * k / 8);
    for (const size_t at : places) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x04);
        const auto file = r.file().parent_path() / "damaged.vrp";
        writeAll(file, damaged);
        const RunResult again = replay(r, file);
        EXPECT_EQ(again.exitCode, 2) << at << ": " << again.err;
        EXPECT_EQ(again.out, "") << at;
        EXPECT_NE(again.err.find("sum is wrong"), std::string::npos) << at << ": " << again.err;
    }
}

// A file whose sums are right but whose records were changed (a hostile
// one, or a fault before the sums were taken): the end it reaches is not
// the recorded one, and the digest at the end mark says so.
TEST(RecordReplay, AReplayThatEndsOtherwiseThanItsRecordingSaysSo) {
    Recorded r;
    record(r);
    const std::string bytes = readAll(r.file());
    const size_t start = recordsStartOf(bytes);
    const std::vector<ReplayBlock> blocks = replayBlocks(bytes, start);
    const size_t digest = bytes.size() - 4 - kReplayDigestBytes;  // before the last block's sum
    ASSERT_EQ(static_cast<uint8_t>(bytes[digest - 1]), 0xED);

    // A pass's sound count one block of samples more.
    size_t pass = std::string::npos;
    {
        ReplayReader reader;
        std::string error;
        ASSERT_TRUE(reader.open(std::vector<uint8_t>(bytes.begin(), bytes.end()), error));
        ReplayCall call;
        while (reader.next(call, error))
            if (call.kind == ReplayCall::Kind::Pass &&
                (static_cast<uint8_t>(bytes[call.position]) >> 5) == 2 &&
                (static_cast<uint8_t>(bytes[call.position]) & 31) < 29)
                pass = call.position;
        ASSERT_NE(pass, std::string::npos);
    }
    const std::vector<std::pair<size_t, const char*>> edits = {
        {digest, "its sound differs"},
        {digest + 4, "its last picture differs"},
        {pass, ""},  // out of step, or ended otherwise
    };
    for (const auto& [at, message] : edits) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] + 1);
        resum(changed, start, blocks);
        const auto file = r.file().parent_path() / "changed.vrp";
        writeAll(file, changed);
        const RunResult again = replay(r, file);
        EXPECT_EQ(again.exitCode, 4) << at << ": " << again.err;
        EXPECT_NE(again.err.find(message), std::string::npos) << at << ": " << again.err;
    }
}

// The header's tick limit set before the recorded end: the run's end comes
// where the recording goes on. Set after it, the recording's own end ends
// the run as it was recorded.
TEST(RecordReplay, AHeaderTickLimitChangedIsHeldToTheRecording) {
    Recorded r;
    record(r);
    const ReplayParts parts = splitReplay(readAll(r.file()));
    ASSERT_FALSE(parts.blocks.empty());
    const std::vector<std::tuple<uint32_t, int, const char*>> limits = {
        {600, 4, "the run reached its end, the recording goes on"},
        {0xFFFFFFFFu, 0, ""},
    };
    for (const auto& [limit, code, message] : limits) {
        ReplayHeader h = parts.fields;
        h.maxTicks = limit;
        const auto file = r.file().parent_path() / "limit.vrp";
        writeAll(file, joinReplay(headerWithSum(h), parts.blocks));
        const RunResult again = replay(r, file);
        EXPECT_EQ(again.exitCode, code) << limit << ": " << again.err;
        EXPECT_NE(again.err.find(message), std::string::npos) << limit << ": " << again.err;
        if (code == 0) {
            EXPECT_EQ(again.out, r.result.out);
        }
    }
}

// A window's or the page's recording holds no tick limit: it plays to its
// own end, however long (here three hours in the title menu, made headless
// and called a window's).
TEST(RecordReplay, ARecordingWithoutATickLimitPlaysToItsEnd) {
    HeadlessRun run;
    writeFixtureSet(run.dataDir());
    const auto file = run.snapDir().parent_path() / "long.vrp";
    const RunResult recorded = run.run("", {"--max-ticks", "200100", "--record", file.string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const ReplayParts parts = splitReplay(readAll(file));
    ReplayHeader h = parts.fields;
    h.recordedOn = "window";
    h.maxTicks = 0;
    writeAll(file, joinReplay(headerWithSum(h), parts.blocks));
    TempDir out;
    const RunResult again =
        runVork({"--headless", "--data", run.dataDir().string(), "--replay", file.string(),
                 "--snap-dir", out.path().string(), "--snap-at", "200050"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, recorded.out);
    EXPECT_TRUE(std::filesystem::exists(out / "tick-200050.png"));
}

// Files made to cost more than their length can hold, their sums right: a
// repeat of 2^28 calls, a block of 200 MB, a call bringing more key bytes
// than a group may, a sound count below nothing. Each is refused before the
// game starts, having read no more than a block.
TEST(RecordReplay, AHostileFileIsRefusedBeforeTheGameStarts) {
    Recorded r;
    record(r);
    const std::string bytes = readAll(r.file());
    const ReplayParts parts = splitReplay(bytes);
    ASSERT_GE(parts.blocks.size(), 2u);
    auto leb = [](uint32_t v) {
        std::string s;
        appendLeb128(s, v);
        return s;
    };
    std::string keys;
    for (int i = 0; i < 17; ++i) keys += "\x9f" + leb(4096) + std::string(4096, '\x1c');
    const std::vector<std::pair<std::string, const char*>> inserted = {
        {"\xdf" + leb(((1u << 28) - 1) << 4), "more than 65536 calls"},
        {keys + "\x40", "more than 65536 key bytes"},
        {"\xee\x40", "a sound count below nothing"},
    };
    std::vector<std::pair<std::string, const char*>> files;
    for (const auto& [records, message] : inserted) {
        std::vector<std::string> blocks = parts.blocks;
        blocks.insert(blocks.begin() + 1, records);
        files.push_back({joinReplay(parts.header, blocks), message});
    }
    files.push_back(
        {parts.header + leb(200u << 20) + std::string(4096, '\0'), "a block of 209715200 bytes"});
    for (const auto& [file, message] : files) {
        const auto path = r.file().parent_path() / "hostile.vrp";
        writeAll(path, file);
        const RunResult again = replay(r, path);
        EXPECT_EQ(again.exitCode, 2) << message << ": " << again.err;
        EXPECT_EQ(again.out, "") << message;
        EXPECT_NE(again.err.find(message), std::string::npos) << again.err;
    }
}

TEST(RecordReplay, OptionsThatCannotGoTogetherAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--replay", "a.vrp", "--script", "s.txt"},
        {"--headless", "--replay", "a.vrp", "--record", "b.vrp"},
        {"--headless", "--replay", "a.vrp", "ZOTH"},
        {"--headless", "--snap-at", "10"},
        {"--replay", "a.vrp", "--timedemo"},
        {"--headless", "--replay", "a.vrp", "--snap-at", "10,x"},
        {"--headless", "--replay", "a.vrp", "--snap-at", ""},
    };
    for (const auto& args : cases) {
        const RunResult result = runVork(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << args.back();
    }
    const RunResult missing = runVork({"--headless", "--replay", "/nonexistent/a.vrp"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the replay file"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vork::test
