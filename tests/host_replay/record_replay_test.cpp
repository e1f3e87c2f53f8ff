// The whole program recording a headless session and playing it again:
// the same standard output, byte-identical WAV and pictures; and a replay
// that cannot be the session it claims stops with where and why.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/replay/replay_reader.h"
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
    // Stays npos when the session holds fewer than 100 suitable calls, and the ASSERT after the
    // loop then stops the test before bytes is indexed with it.
    size_t at = std::string::npos;
    size_t seen = 0;
    ReplayCall call;
    // Looks for the 100th Ticks call whose low five bits are below 20. The count goes up only for
    // calls that pass both checks before it, and it equals 100 just once, so later calls leave the
    // position alone.
    while (reader.next(call, error))
        if (call.kind == ReplayCall::Kind::Ticks &&
            (static_cast<uint8_t>(bytes[call.position]) & 31) < 20 && ++seen == 100)
            at = call.position;
    ASSERT_NE(at, std::string::npos);
    // With the low five bits at 19 or less, adding 5 gives at most 24: there is no carry into the
    // upper three bits, and the file keeps its length. The file can still be read; only the answer
    // is different.
    bytes[at] = static_cast<char>(bytes[at] + 5);
    const auto changed = r.file().parent_path() / "changed.vrp";
    writeAll(changed, bytes);
    const RunResult again = replay(r, changed);
    EXPECT_EQ(again.exitCode, 4) << again.err;
    EXPECT_NE(again.err.find("out of step at tick "), std::string::npos) << again.err;
    EXPECT_NE(again.err.find(", call "), std::string::npos) << again.err;
}

TEST(RecordReplay, ACutFileReplaysToWhereItStopsThenSaysSo) {
    Recorded r;
    record(r);
    const std::string bytes = readAll(r.file());
    // Cut at every length down the last part of the file: each cut either
    // ends inside a record (exit 2) or replays to the cut (exit 4).
    int damaged = 0;
    int ranOut = 0;
    // Tries 39 lengths: for a file of 1000 bytes, 999 down to 961. The condition adds 40 to len
    // instead of subtracting it from the size, which would wrap round for an unsigned number.
    for (size_t len = bytes.size() - 1; len + 40 > bytes.size(); --len) {
        const auto cut = r.file().parent_path() / "cut.vrp";
        writeAll(cut, bytes.substr(0, len));
        const RunResult again = replay(r, cut);
        if (again.exitCode == 2) {
            ++damaged;
            EXPECT_NE(again.err.find("damaged at byte "), std::string::npos) << again.err;
        } else {
            // The last byte is the end mark: without it the game has ended all the same.
            if (len == bytes.size() - 1 && again.exitCode == 0) continue;
            EXPECT_EQ(again.exitCode, 4) << len << ": " << again.err;
            EXPECT_NE(again.err.find("ran out at tick "), std::string::npos) << again.err;
            ++ranOut;
        }
    }
    // Without this the test would pass if each cut fell inside a record and no replay ever reached
    // its cut.
    EXPECT_GT(ranOut, 0);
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
