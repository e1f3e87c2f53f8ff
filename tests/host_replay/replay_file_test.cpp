// The replay file on its own: what the writer puts down, the reader gives
// back, call for call; repeated groups are counted, not written again; and
// every kind of damage is found, with the byte where it is, and every block
// that would cost more than a block may, even with its sums right.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/replay/record_writer.h"
#include "host/replay/replay_reader.h"
#include "replay_bytes.h"
#include "support/temp_dir.h"

namespace vork {
namespace {

using Kind = ReplayCall::Kind;

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Used both to write the files and to check what is read back. The header test changes and cuts
// bytes at fixed places, so longer or shorter strings here can move what those places hold.
ReplayHeader sampleHeader() {
    ReplayHeader h;
    h.programVersion = "1.0.0";
    h.commandWord = "ZOTH";
    h.recordedOn = "headless";
    h.maxTicks = 5000;
    h.pictures[0] = {true, 64000, 0xDEADBEEF};
    h.pictures[3] = {true, 12, 7};
    return h;
}

// A session's calls written with the writer: what a reader must give back.
struct Written {
    std::vector<ReplayCall> calls;
    std::vector<uint8_t> bytes;
};

Written writeSession(const test::TempDir& dir, int menuPasses) {
    Written w;
    const auto path = dir / "s.vrp";
    RecordWriter writer;
    std::string error;
    EXPECT_TRUE(writer.open(path.string(), sampleHeader(), error)) << error;
    auto add = [&](Kind kind) -> ReplayCall& {
        w.calls.push_back(ReplayCall{});
        w.calls.back().kind = kind;
        return w.calls.back();
    };
    writer.other(OtherRecord::KeyHandlerOn);
    add(Kind::SetKeyHandler).flag = true;
    writer.other(OtherRecord::AudioSilent);
    add(Kind::StartAudio).flag = false;
    JoystickReading stick{true, -32768, 32767, 3};
    writer.joystick(stick);
    add(Kind::Joystick).stick = stick;
    writer.joystick(stick);
    add(Kind::Joystick).stick = stick;
    writer.other(OtherRecord::OpenVideoOpened);
    add(Kind::OpenVideo).flag = true;
    writer.other(OtherRecord::AttachScreen);
    add(Kind::AttachScreen);
    for (int i = 0; i < menuPasses; ++i) {
        writer.samples(630);
        writer.passEnded(false);
        add(Kind::Pass).samples = 630;
    }
    writer.keyByte(0x1C);
    writer.keyByte(0x9C);
    writer.samples(512);
    writer.pollEnded(false);
    ReplayCall& poll = add(Kind::Poll);
    poll.keys = {0x1C, 0x9C};
    poll.samples = 512;
    writer.ticks(70000);
    add(Kind::Ticks).tick = 70000;
    writer.samples(2422);
    writer.waitEnded(70002, false);
    ReplayCall& wait = add(Kind::Wait);
    wait.tick = 70002;
    wait.samples = 2422;
    writer.ticks(70002);
    add(Kind::Ticks).tick = 70002;
    writer.waitEnded(70004, true);
    ReplayCall& quit = add(Kind::Wait);
    quit.tick = 70004;
    quit.quit = true;
    writer.other(OtherRecord::CloseVideo);
    add(Kind::CloseVideo);
    EXPECT_TRUE(writer.finish(ReplayDigest{0x01020304, 0xA0B0C0D0}));
    add(Kind::End).digest = ReplayDigest{0x01020304, 0xA0B0C0D0};
    w.bytes = readBytes(path);
    return w;
}

TEST(ReplayFile, GivesBackEveryCallInOrderWithItsKeysAndSound) {
    test::TempDir dir;
    const Written w = writeSession(dir, 5);
    ReplayReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(w.bytes, error)) << error;
    EXPECT_EQ(reader.header().commandWord, "ZOTH");
    EXPECT_EQ(reader.header().maxTicks, 5000u);
    EXPECT_EQ(reader.header().pictures, sampleHeader().pictures);
    ASSERT_TRUE(reader.check(error)) << error;
    for (size_t i = 0; i < w.calls.size(); ++i) {
        ReplayCall got;
        ASSERT_TRUE(reader.next(got, error)) << "call " << i << ": " << error;
        const ReplayCall& want = w.calls[i];
        EXPECT_EQ(got.kind, want.kind) << "call " << i;
        EXPECT_EQ(got.flag, want.flag) << "call " << i;
        EXPECT_EQ(got.quit, want.quit) << "call " << i;
        EXPECT_EQ(got.keys, want.keys) << "call " << i;
        EXPECT_EQ(got.samples, want.samples) << "call " << i;
        if (want.kind == Kind::Ticks || want.kind == Kind::Wait) {
            EXPECT_EQ(got.tick, want.tick);
        }
        EXPECT_EQ(got.digest, want.digest) << "call " << i;
        if (want.kind == Kind::Joystick) {
            EXPECT_EQ(got.stick.attached, want.stick.attached);
            EXPECT_EQ(got.stick.axisX, want.stick.axisX);
            EXPECT_EQ(got.stick.axisY, want.stick.axisY);
            EXPECT_EQ(got.stick.buttons, want.stick.buttons);
        }
    }
    ReplayCall after;
    EXPECT_FALSE(reader.next(after, error));
    EXPECT_EQ(error, "");
}

TEST(ReplayFile, RepeatedCallsCostACountNotACopy) {
    test::TempDir a;
    test::TempDir b;
    const size_t few = writeSession(a, 3).bytes.size();
    const size_t many = writeSession(b, 30000).bytes.size();
    // 29997 more passes, each the same as the one before: a longer count,
    // and a new block (with its length and sum) for each 4096 of them.
    EXPECT_LE(many, few + 4 + (30000 / kMaxGroupsPerBlock + 1) * 12);
}

// A pattern of a few calls going round (a poll loop whose sound alternates
// between 44 and 45 samples, a frame's ticks, wait and stick) is counted as a
// repeat of the groups a few back, and read back call for call.
TEST(ReplayFile, APatternOfAFewCallsCostsACount) {
    test::TempDir dir;
    const auto path = dir / "p.vrp";
    RecordWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path.string(), sampleHeader(), error)) << error;
    std::vector<uint64_t> polls;
    uint32_t tick = 0;
    // The pattern goes round every ten polls: nine of 44 samples and one of 45, with a tick and a
    // stick reading after every fifth poll. That makes 14 calls a round and 28000 in all, which
    // must fit in under 200 bytes.
    for (int i = 0; i < 20000; ++i) {
        const uint64_t n = i % 10 == 9 ? 45 : 44;
        writer.samples(n);
        writer.pollEnded(false);
        polls.push_back(n);
        if (i % 5 == 4) {
            // The tick rises by one each time, so no two rounds have the same tick values. The
            // size limit holds only if equal steps count as equal.
            writer.ticks(++tick);
            writer.joystick(JoystickReading{});
        }
    }
    ASSERT_TRUE(writer.finish());
    const std::vector<uint8_t> bytes = readBytes(path);
    EXPECT_LT(bytes.size(), 200u);

    ReplayReader reader;
    ASSERT_TRUE(reader.open(bytes, error)) << error;
    ASSERT_TRUE(reader.check(error)) << error;
    ReplayCall call;
    size_t poll = 0;
    uint32_t ticks = 0;
    // End is tested here because next returns true for it. If next fails instead, the loop also
    // stops, and the check for an empty error afterwards tells the two apart.
    while (reader.next(call, error) && call.kind != Kind::End) {
        if (call.kind == Kind::Poll) {
            ASSERT_LT(poll, polls.size());
            ASSERT_EQ(call.samples, polls[poll]) << "poll " << poll;
            ++poll;
        } else if (call.kind == Kind::Ticks) {
            ASSERT_EQ(call.tick, ++ticks);
        } else {
            ASSERT_EQ(call.kind, Kind::Joystick);
        }
    }
    EXPECT_EQ(error, "");
    // Checks that no call is missing at the end; the checks in the loop compare only the calls
    // that did come back.
    EXPECT_EQ(poll, polls.size());
    EXPECT_EQ(ticks, tick);
}

// Damage at a known place: a good header, a block of two calls and then
// `tail`, its sum right, and `more` blocks after it.
struct DamageCase {
    const char* what;
    std::string tail;
    const char* message;
    std::vector<std::string> more = {};
};

std::string bytesOf(std::initializer_list<int> b) {
    std::string s;
    for (const int c : b) s.push_back(static_cast<char>(c));
    return s;
}

std::string leb(uint32_t v) {
    std::string s;
    appendLeb128(s, v);
    return s;
}

TEST(ReplayFile, DamageIsFoundWithItsPosition) {
    const std::string header = test::headerWithSum(sampleHeader());
    // The key handler set, a pass: two groups a repeat may reach back to.
    const std::string start = bytesOf({0xE5, 0x41});
    const std::string end = bytesOf({0xED, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::string manyKeys = [] {
        std::string keys;
        for (int i = 0; i < 17; ++i) keys += bytesOf({0x9F}) + leb(4096) + std::string(4096, 'k');
        return keys + bytesOf({0x40});
    }();
    const std::vector<DamageCase> cases = {
        {"a number cut short", bytesOf({0x1F, 0x80}), "cut short"},
        {"a number of six bytes", bytesOf({0x1F, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
         "cut short or too large"},
        {"a number past 32 bits", bytesOf({0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}),
         "cut short or too large"},
        {"keys cut short", bytesOf({0x83, 0x1C}), "runs past the end of its block"},
        {"an empty key record", bytesOf({0x80, 0x00}), "key record of 0 bytes"},
        {"an unknown record", bytesOf({0xFF}), "unknown record 0xff"},
        {"a repeat inside a group", bytesOf({0xA1, 0xC2, 0x40}), "repeat inside a group"},
        {"a repeat of no times", bytesOf({0xDF, 0x00}), "repeat of no times"},
        {"a repeat reaching back past the start", bytesOf({0xDF, 0x8F, 0x7F}), "groups back after"},
        {"keys with no call after them", bytesOf({0x81, 0x1C}), "runs past the end of its block"},
        {"a joystick reading with unknown flags", bytesOf({0xE9, 0x08, 0, 0}), "unknown flags"},
        {"an axis out of range", bytesOf({0xE9, 0x01, 0xFF, 0xFF, 0x07, 0}), "out of range"},
        {"records after the end mark", end + bytesOf({0x40}), "after the end mark"},
        {"a block after the end mark", end, "after the end mark", {bytesOf({0x40})}},
        {"a digest cut short", bytesOf({0xED, 0, 0}), "digest is cut short"},
        {"a sound count below nothing", bytesOf({0xEE, 0x40}), "below nothing"},
        {"a count below nothing only once repeated",
         bytesOf({0xBF}) + leb(3) + bytesOf({0xEE, 0x40}) + bytesOf({0xDF, 0x10}), "below nothing"},
        {"a repeat of more calls than a block holds", bytesOf({0xDF}) + leb((1u << 12) << 4),
         "more than 4096 calls"},
        {"more sound than a block holds", bytesOf({0xBF}) + leb((1u << 22) + 1) + bytesOf({0x40}),
         "sound samples"},
        {"more key bytes than a call may bring", manyKeys, "more than 65536 key bytes"},
    };
    for (const DamageCase& c : cases) {
        std::string file = header;
        test::appendBlock(file, start + c.tail);
        for (const std::string& block : c.more) test::appendBlock(file, block);
        const std::vector<uint8_t> bytes(file.begin(), file.end());
        ReplayReader reader;
        std::string error;
        ASSERT_TRUE(reader.open(bytes, error)) << c.what << ": " << error;
        EXPECT_FALSE(reader.check(error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("damaged at byte "), std::string::npos) << c.what << ": " << error;
        const size_t at = std::stoul(error.substr(error.find("byte ") + 5));
        EXPECT_GE(at, header.size()) << c.what << ": " << error;
        EXPECT_LE(at, bytes.size()) << c.what << ": " << error;
    }
}

// The blocks themselves: a sum that is wrong, a block moved, a length
// beyond what a block may hold; and a file that ends inside a block is a
// cut (the records before it play, and the whole ones of the cut block,
// unchecked), not damage.
TEST(ReplayFile, BlocksAreCheckedByTheirSumsAndACutIsNotDamage) {
    const std::string header = test::headerWithSum(sampleHeader());
    std::string good = header;
    test::appendBlock(good, bytesOf({0xE5, 0x41}));
    test::appendBlock(good, bytesOf({0x42}));
    // The second block first: its sum carries on from the first one's.
    const std::string swapped =
        header + good.substr(header.size() + 7) + good.substr(header.size(), 7);
    const std::vector<std::pair<std::string, const char*>> damaged = {
        {good.substr(0, good.size() - 1) + "x", "the block's sum is wrong"},
        {swapped, "the block's sum is wrong"},
        {header + leb(kMaxBlockBytes + 1) + "abc", "a block of 1048577 bytes"},
        {header + bytesOf({0x00}), "a block of 0 bytes"},
    };
    for (const auto& [file, message] : damaged) {
        ReplayReader reader;
        std::string error;
        ASSERT_TRUE(reader.open(std::vector<uint8_t>(file.begin(), file.end()), error)) << error;
        EXPECT_FALSE(reader.check(error)) << message;
        EXPECT_NE(error.find(message), std::string::npos) << message << ": " << error;
    }
    for (size_t cut = good.size() - 1; cut > header.size() + 7; --cut) {
        const std::string file = good.substr(0, cut);
        ReplayReader reader;
        std::string error;
        ASSERT_TRUE(reader.open(std::vector<uint8_t>(file.begin(), file.end()), error)) << error;
        ASSERT_TRUE(reader.check(error)) << cut << ": " << error;
        ReplayCall call;
        int calls = 0;
        while (reader.next(call, error)) ++calls;
        EXPECT_EQ(error, "");
        // The second block's pass is whole once its byte is there.
        EXPECT_EQ(calls, cut >= header.size() + 9 ? 3 : 2) << cut;
        EXPECT_TRUE(reader.cut()) << cut;
        EXPECT_EQ(reader.cutAt(), header.size() + 7) << cut;
    }
}

TEST(ReplayFile, ADamagedHeaderIsRefused) {
    test::TempDir dir;
    const Written good = writeSession(dir, 1);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"not a replay file", {'h', 'e', 'l', 'l', 'o'}},
        {"format version 9",
         [&] {
             auto b = good.bytes;
             b[10] = 9;
             return b;
         }()},
        {"a bad program version",
         [&] {
             auto b = good.bytes;
             b[11] = 0x7F;  // longer than any version, and than the file
             return b;
         }()},
        {"a bad picture entry", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 35)},
        {"the header's sum is wrong",
         [&] {
             auto b = good.bytes;
             b[31] ^= 1;  // the tick limit
             return b;
         }()},
    };
    for (const auto& [message, bytes] : cases) {
        ReplayReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(bytes, error)) << message;
        EXPECT_NE(error.find(message), std::string::npos) << message << ": " << error;
    }
}

}  // namespace
}  // namespace vork
