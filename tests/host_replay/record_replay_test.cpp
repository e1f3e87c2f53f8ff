// The whole program recording a headless session and playing it again:
// the same standard output, byte-identical WAV and pictures; and a replay
// that cannot be the session it claims stops with where and why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "host/replay/replay_reader.h"
#include "replay_bytes.h"
#include "support/fixture_pictures.h"
#include "support/headless_run.h"

namespace vork::test {
namespace {

// A file that cannot be opened reads as an empty string. Two missing files would therefore compare
// equal, which is why the first test also checks that the sound and the pictures are not empty.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before a
// program run reads them. An existing file is replaced, not added to.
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

// One recorded session: the directories it ran in, what the program returned, and the place of its
// replay file. The replay needs the data directory again, so this object has to outlive the
// replays made from it.
struct Recorded {
    HeadlessRun run;
    RunResult result;
    // The replay file lies beside the picture directory, not in it.
    std::filesystem::path file() const { return run.snapDir().parent_path() / "session.vrp"; }
};

// Fills r in place instead of returning it, because ASSERT_EQ needs a function that returns void.
// The fixture pictures are written first, since the run reads them and the replay compares against
// them.
void record(Recorded& r, const std::vector<std::string>& extra = {}) {
    writeFixtureSet(r.run.dataDir());
    std::vector<std::string> args = {"--record", r.file().string(), "--audio-out",
                                     r.run.audioFile().string()};
    // Extra arguments go last, so a command word such as ZOTH follows the options and their
    // values.
    args.insert(args.end(), extra.begin(), extra.end());
    r.result = r.run.run(kSession, args);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
}

// Runs the program on a replay file with the data directory of the recording. No script is passed:
// the keys, the joystick and the end of the session come from the file.
RunResult replay(const Recorded& r, const std::filesystem::path& file,
                 const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--data", r.run.dataDir().string(), "--replay",
                                     file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runVork(args);
}

TEST(RecordReplay, AHeadlessSessionPlaysAgainByteForByte) {
    Recorded r;
    // The command word is given only here. The replay is started without it and must find it in
    // the file, or its output would differ.
    record(r, {"ZOTH"});
    TempDir out;
    // A replay has no script to name its pictures, so they are asked for by tick. The four ticks
    // are those of the snap lines in kSession, and each picture is named after its tick:
    // tick-30.png is compared with the one recorded as splash.
    const RunResult again = replay(r, r.file(),
                                   {"--snap-dir", out.path().string(), "--snap-at",
                                    "30,200,400,500", "--audio-out", (out / "again.wav").string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, r.result.out);
    EXPECT_EQ(readAll(out / "again.wav"), readAll(r.run.audioFile()));
    // More than 44000 bytes, so a file that is missing or holds no more than a header cannot pass
    // as equal.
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
    // The same script and sound options as in record, only without --record, so a difference can
    // come only from the recording.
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
    // The timing goes to the error stream, so the standard output can still be compared with that
    // of the recording.
    EXPECT_EQ(again.out, r.result.out);  // standard output is the game's alone
    EXPECT_NE(again.err.find("timedemo: "), std::string::npos) << again.err;
    EXPECT_NE(again.err.find(" frames in "), std::string::npos) << again.err;
}

TEST(RecordReplay, OtherPicturesStopTheReplayBeforeItStarts) {
    Recorded r;
    record(r);
    // Overwrites one picture after the recording was made. The file itself is intact, so this is
    // exit code 4, the code for a replay that does not fit, and the empty output shows that the
    // game had not begun to print.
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
        {"\xdf" + leb(((1u << 28) - 1) << 4), "more than 4096 calls"},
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

// Two of the files a run reads and writes being one file, however it is
// spelt (another path to it, a link): refused before anything is written,
// and the file is as it was.
TEST(RecordReplay, OneFileNamedForTwoUsesIsRefused) {
    Recorded r;
    record(r);
    const std::filesystem::path dir = r.file().parent_path();
    const std::string recording = readAll(r.file());
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink(r.file(), dir / "link.vrp");
    std::filesystem::create_hard_link(r.file(), dir / "hard.vrp");
    writeAll(dir / "script.txt", "10 quit\n");
    const std::string data = r.run.dataDir().string();
    const std::string script = (dir / "script.txt").string();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--replay", r.file().string(), "--audio-out", r.file().string()}, r.file().string()},
        {{"--replay", r.file().string(), "--audio-out", (dir / "link.vrp").string()},
         r.file().string()},
        {{"--replay", r.file().string(), "--audio-out", (dir / "hard.vrp").string()},
         r.file().string()},
        {{"--replay", r.file().string(), "--audio-out",
          (dir / "sub" / ".." / "session.vrp").string()},
         r.file().string()},
        {{"--record", (dir / "new.vrp").string(), "--audio-out", (dir / "sub/../new.vrp").string()},
         (dir / "new.vrp").string()},
        {{"--script", script, "--record", script}, script},
        {{"--script", script, "--audio-out", script}, script},
    };
    for (const auto& [options, file] : cases) {
        std::vector<std::string> args = {"--headless", "--data", data};
        args.insert(args.end(), options.begin(), options.end());
        const std::string before = std::filesystem::exists(file) ? readAll(file) : "";
        const RunResult result = runVork(args);
        EXPECT_EQ(result.exitCode, 2) << options[3] << ": " << result.err;
        EXPECT_NE(result.err.find("name the same file"), std::string::npos) << result.err;
        if (before.empty()) {
            EXPECT_FALSE(std::filesystem::exists(file)) << options[3];
        } else {
            EXPECT_EQ(readAll(file), before) << options[3];
        }
    }
    EXPECT_EQ(readAll(r.file()), recording);
    // A device takes both: nothing is lost.
    const RunResult discarded =
        r.run.run(kSession, {"--record", "/dev/null", "--audio-out", "/dev/null"});
    EXPECT_EQ(discarded.exitCode, 0) << discarded.err;
}

// A --snap-at tick the replay never reaches (past the recording's end, or
// past a --max-ticks that cuts it) is said, like a script's unused snap
// lines, and is a lost output.
TEST(RecordReplay, ASnapshotTickNeverReachedIsSaidAndLost) {
    Recorded r;
    record(r);
    TempDir out;
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--snap-at", "100,5000"}, "no picture for --snap-at 5000"},
        {{"--max-ticks", "300", "--snap-at", "250,310"}, "no picture for --snap-at 310"},
    };
    for (const auto& [extra, message] : cases) {
        std::vector<std::string> args = {"--snap-dir", out.path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult again = replay(r, r.file(), args);
        EXPECT_EQ(again.exitCode, 3) << message << ": " << again.err;
        EXPECT_NE(again.err.find(message), std::string::npos) << again.err;
    }
    EXPECT_TRUE(std::filesystem::exists(out / "tick-100.png"));
    EXPECT_TRUE(std::filesystem::exists(out / "tick-250.png"));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceLimited = false;  // a sanitizer's shadow memory needs it all
#else
constexpr bool kAddressSpaceLimited = true;
#endif

// A splash of 2 GB (sparse: its image, then a hole, then its palette): the
// recording and the replay sum only what the game can read of it, in
// little memory. A change past that makes no difference; one inside it
// stops the replay before it starts.
TEST(RecordReplay, AHugePictureIsSummedOnlyAsFarAsTheGameReadsIt) {
    HeadlessRun run;
    writeFixtureSet(run.dataDir());
    const auto splash = run.dataDir() / "vork_vol.000";
    const std::string picture = readAll(splash);
    ASSERT_GT(picture.size(), 769u + 128u);
    constexpr std::streamoff kSize = 2ll << 30;
    {
        std::ofstream out(splash, std::ios::binary | std::ios::trunc);
        out.write(picture.data(), static_cast<std::streamsize>(picture.size() - 769));
        out.seekp(kSize - 769);
        out.write(picture.data() + picture.size() - 769, 769);
    }
    ASSERT_EQ(std::filesystem::file_size(splash), static_cast<uintmax_t>(kSize));
    auto limited = [](const std::vector<std::string>& args) {
        ChildOptions options;
        options.args = args;
        if (kAddressSpaceLimited) options.addressSpaceLimit = 1500ull << 20;
        Child child(options);
        return child.finish(std::chrono::seconds(120));
    };
    const auto file = run.snapDir().parent_path() / "huge.vrp";
    const std::string data = run.dataDir().string();
    const RunResult recorded =
        limited({"--headless", "--data", data, "--max-ticks", "300", "--snap-dir",
                 run.snapDir().string(), "--record", file.string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::vector<std::string> replay = {"--headless", "--data", data, "--replay",
                                             file.string()};
    RunResult again = limited(replay);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, recorded.out);

    auto poke = [&splash](std::streamoff at) {
        std::fstream f(splash, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(at);
        f.put('\x55');
    };
    poke(1ll << 30);  // in the hole, which the game never reads
    again = limited(replay);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    poke(200);  // in the first scan line
    again = limited(replay);
    EXPECT_EQ(again.exitCode, 4) << again.err;
    EXPECT_NE(again.err.find("vork_vol.000 differs"), std::string::npos) << again.err;
}

// Files of hundreds of MB, their sums right but for what makes them hostile:
// 160 MiB of one-byte calls whose last block's sum is wrong, and 200 MiB of
// key bytes for one call. Each is refused (exit code 2) while the program
// may take far less address space than the file's size (it needs some
// 24 MiB, most of it its libraries): it is read a block at a time, and a
// group's key bytes are bounded. Under a sanitizer, which needs the address
// space, the files are a tenth as long, to keep the test quick.
TEST(RecordReplay, AHugeHostileFileIsRefusedInLittleMemory) {
    Recorded r;
    record(r);
    const ReplayParts parts = splitReplay(readAll(r.file()));
    ASSERT_FALSE(parts.header.empty());
    const auto path = r.file().parent_path() / "huge.vrp";
    // The file as its header and `count` blocks of the same records, each
    // with its sum carried on, the last one's spoilt when `spoilLast`.
    auto writeHuge = [&](const std::string& records, size_t count, bool spoilLast) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << parts.header;
        const auto* head = reinterpret_cast<const uint8_t*>(parts.header.data());
        uint32_t sum = readUint32(head + parts.header.size() - 4);
        for (size_t i = 0; i < count; ++i) {
            std::string block;
            appendLeb128(block, static_cast<uint32_t>(records.size()));
            block += records;
            sum = crc32Of(reinterpret_cast<const uint8_t*>(records.data()), records.size(), sum);
            appendUint32(block, spoilLast && i + 1 == count ? ~sum : sum);
            out << block;
        }
    };
    constexpr unsigned long long kLimit = 48ull << 20;
    constexpr size_t kTenths = kAddressSpaceLimited ? 10 : 1;
    auto refused = [&](const char* message) {
        ChildOptions options;
        options.args = {"--headless", "--data", r.run.dataDir().string(), "--replay",
                        path.string()};
        if (kAddressSpaceLimited) options.addressSpaceLimit = kLimit;
        Child child(options);
        const RunResult again = child.finish(std::chrono::seconds(120));
        if (kAddressSpaceLimited) {
            EXPECT_GT(std::filesystem::file_size(path), 3 * kLimit);
        }
        EXPECT_EQ(again.exitCode, 2) << message << ": " << again.err;
        EXPECT_EQ(again.out, "") << message;
        EXPECT_NE(again.err.find(message), std::string::npos) << again.err;
    };
    // A Ticks call with nothing new: a block holds at most 4096 calls.
    writeHuge(std::string(4096, '\0'), 4096 * kTenths, true);
    refused("damaged at byte");
    // Keys records of 4096 bytes each, a block of 1 MiB full of them, and
    // not one call to end the group.
    std::string keys;
    while (keys.size() + 4099 <= (1u << 20)) {
        keys += '\x9f';
        appendLeb128(keys, 4096);
        keys += std::string(4096, '\x1c');
    }
    writeHuge(keys, 20 * kTenths, false);
    refused("more than 65536 key bytes");
}

// A recording into a FIFO whose reader never comes, or never reads (its
// pipe made small, so that the session's recording cannot fit): the game
// plays to its end all the same, and the recording is a lost output, said
// once.
TEST(RecordReplay, ARecordingThatCannotBeWrittenNeverHoldsTheGame) {
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader that reads nothing" : "no reader");
        HeadlessRun run;
        writeFixtureSet(run.dataDir());
        const std::filesystem::path dir = run.snapDir().parent_path();
        const std::filesystem::path fifo = dir / "fifo.vrp";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        // Keys pressed in the title menu at uneven times: a recording of some
        // 27 KB, far past the small pipe.
        std::string script;
        uint32_t t = 100;
        for (uint32_t i = 0; i < 1500; ++i) {
            const char* key = i % 3 == 1 ? "KP8" : "KP2";
            script += std::to_string(t) + " down " + key + "\n" + std::to_string(t + 1) + " up " +
                      key + "\n";
            t += 2 + (i * 7919) % 5;
        }
        script += std::to_string(t + 10) + " quit\n";
        writeAll(dir / "session.txt", script);
        int readEnd = -1;
        if (reader) {
            readEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(readEnd, 0);
            ASSERT_GT(fcntl(readEnd, F_SETPIPE_SZ, 4096), 0);
        }
        ChildOptions options;
        options.args = {
            "--headless",           "--data",   run.dataDir().string(),         "--snap-dir",
            run.snapDir().string(), "--script", (dir / "session.txt").string(), "--record",
            fifo.string()};
        Child child(options);
        const RunResult r = child.finish(std::chrono::seconds(120));
        if (readEnd >= 0) ::close(readEnd);
        EXPECT_EQ(r.exitCode, 3) << r.err;
        EXPECT_EQ(r.out, sessionReport(0));  // the game played to its end
        const std::string said = "cannot write the replay file";
        const size_t first = r.err.find(said);
        EXPECT_NE(first, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(said, first + 1), std::string::npos) << r.err;
    }
}

// A FIFO that is read: the recording reaches it whole, and plays.
TEST(RecordReplay, ARecordingIntoAFifoThatIsReadIsWhole) {
    Recorded r;
    writeFixtureSet(r.run.dataDir());
    const std::filesystem::path fifo = r.file().parent_path() / "fifo.vrp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = readAll(fifo); });
    r.result = r.run.run(kSession, {"--record", fifo.string()});
    reader.join();
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    writeAll(r.file(), got);
    const RunResult again = replay(r, r.file());
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, r.result.out);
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
    // These are refused as wrong usage, whether or not the named files exist. The last case is an
    // empty tick list, which counts as malformed and not as no pictures.
    for (const auto& args : cases) {
        const RunResult result = runVork(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << args.back();
    }
    // A correct command line with a file that cannot be read has the same exit code 2, but its
    // message names the file problem.
    const RunResult missing = runVork({"--headless", "--replay", "/nonexistent/a.vrp"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the replay file"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vork::test
