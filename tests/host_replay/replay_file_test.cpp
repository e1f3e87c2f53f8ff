// The replay file on its own: what the writer puts down, the reader gives
// back, call for call; repeated groups are counted, not written again; and
// every kind of damage is found, with the byte where it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/replay/record_writer.h"
#include "host/replay/replay_reader.h"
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

// Makes each writer call and puts the call expected back beside it in w.calls, so the two lists
// must be changed together. menuPasses sets how many equal passes stand in the middle, which the
// size test varies.
Written writeSession(const test::TempDir& dir, int menuPasses) {
    Written w;
    const auto path = dir / "s.vrp";
    RecordWriter writer;
    std::string error;
    EXPECT_TRUE(writer.open(path.string(), sampleHeader(), error)) << error;
    // The reference is good only until the next add, because a growing vector may move its
    // elements. Each one below is filled in before add is called again.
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
    // The same reading a second time: even where equal calls can be stored as a repeat, both must
    // come back.
    writer.joystick(stick);
    add(Kind::Joystick).stick = stick;
    writer.other(OtherRecord::OpenVideoOpened);
    add(Kind::OpenVideo).flag = true;
    writer.other(OtherRecord::AttachScreen);
    add(Kind::AttachScreen);
    for (int i = 0; i < menuPasses; ++i) {
        // Sound and keys are handed over before the call they belong to, and the call that ends
        // the group takes them. Swapping these two lines would move the 630 samples to the
        // following call.
        writer.samples(630);
        writer.passEnded(false);
        add(Kind::Pass).samples = 630;
    }
    // The two key bytes and the 512 samples all belong to the one poll ended below, with the keys
    // in the order they were written.
    writer.keyByte(0x1C);
    writer.keyByte(0x9C);
    writer.samples(512);
    writer.pollEnded(false);
    ReplayCall& poll = add(Kind::Poll);
    poll.keys = {0x1C, 0x9C};
    poll.samples = 512;
    // A tick above 65535, so a reader that kept only 16 bits would give back the wrong number.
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
    // finish has to come before the file is read, as it completes the file with the end mark. The
    // reader reports that mark as a call of its own, so End is added to the list too.
    EXPECT_TRUE(writer.finish());
    add(Kind::End);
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
    // check goes through all the records without using them up: the loop below still starts at the
    // first call.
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
        // The tick is compared only for the calls that carry one; for the others the expected list
        // leaves it unset.
        if (want.kind == Kind::Ticks || want.kind == Kind::Wait) {
            EXPECT_EQ(got.tick, want.tick);
        }
        if (want.kind == Kind::Joystick) {
            EXPECT_EQ(got.stick.attached, want.stick.attached);
            EXPECT_EQ(got.stick.axisX, want.stick.axisX);
            EXPECT_EQ(got.stick.axisY, want.stick.axisY);
            EXPECT_EQ(got.stick.buttons, want.stick.buttons);
        }
    }
    ReplayCall after;
    EXPECT_FALSE(reader.next(after, error));
    // After the end, next returns false with an empty error. That is how a caller tells the end of
    // the file from damage, which returns false with a message.
    EXPECT_EQ(error, "");
}

TEST(ReplayFile, RepeatedCallsCostACountNotACopy) {
    test::TempDir a;
    test::TempDir b;
    // The two sessions differ only in the number of passes, so the difference in size is the cost
    // of the repeats alone. Even one byte for each extra pass would add 29997.
    const size_t few = writeSession(a, 3).bytes.size();
    const size_t many = writeSession(b, 30000).bytes.size();
    // 29997 more passes, each the same as the one before: a longer count only.
    EXPECT_LE(many, few + 4);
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

// Damage at a known place: the records of a good file, then `tail`.
struct DamageCase {
    const char* what;
    std::vector<uint8_t> tail;
    const char* message;
};

TEST(ReplayFile, DamageIsFoundWithItsPosition) {
    test::TempDir dir;
    const Written good = writeSession(dir, 2);
    // The good file without its end mark, so more records can follow.
    const std::vector<uint8_t> body(good.bytes.begin(), good.bytes.end() - 1);
    const std::vector<DamageCase> cases = {
        {"a number cut short", {0x1F, 0x80}, "cut short"},
        {"a number of six bytes",
         {0x1F, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
         "cut short or too large"},
        {"a number past 32 bits", {0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, "cut short or too large"},
        {"keys cut short", {0x83, 0x1C}, "ends inside a record"},
        {"an empty key record", {0x80, 0x00}, "key record of 0 bytes"},
        {"an unknown record", {0xFF}, "unknown record 0xff"},
        {"a repeat inside a group", {0xA1, 0xC2, 0x40}, "repeat inside a group"},
        {"a repeat of no times", {0xDF, 0x00}, "repeat of no times"},
        {"a repeat reaching back past the start", {0xDF, 0x8F, 0x7F}, "groups back after"},
        {"keys with no call after them", {0x81, 0x1C}, "ends inside a record"},
        {"a joystick reading with unknown flags", {0xE9, 0x08, 0, 0}, "unknown flags"},
        {"an axis out of range", {0xE9, 0x01, 0xFF, 0xFF, 0x07, 0}, "out of range"},
        {"records after the end mark", {0xED, 0x00}, "after the end mark"},
    };
    for (const DamageCase& c : cases) {
        std::vector<uint8_t> bytes = body;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        ReplayReader reader;
        std::string error;
        // open must succeed because the header is intact; damage among the records is found only
        // by check.
        ASSERT_TRUE(reader.open(bytes, error)) << c.what;
        EXPECT_FALSE(reader.check(error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("damaged at byte "), std::string::npos) << c.what << ": " << error;
        // Skips the five characters of "byte " and reads the number up to the first character that
        // is not a digit.
        const size_t at = std::stoul(error.substr(error.find("byte ") + 5));
        // The position must lie in the tail, with the byte just before it and the end of the file
        // also allowed. With a body of 100 bytes and a tail of 2, that is 99 to 102.
        EXPECT_GE(at, body.size() - 1) << c.what << ": " << error;
        EXPECT_LE(at, bytes.size()) << c.what << ": " << error;
    }
}

TEST(ReplayFile, ADamagedHeaderIsRefused) {
    test::TempDir dir;
    const Written good = writeSession(dir, 1);
    // The text of each pair names the case and is also what the error must contain. Unlike damage
    // in the records, each of these makes open itself fail.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"not a replay file", {'h', 'e', 'l', 'l', 'o'}},
        {"format version 9",
         [&] {
             // Changes a copy, so each case starts from the good bytes and has only its own
             // damage.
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
