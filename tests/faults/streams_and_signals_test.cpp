// Ways of starting and ending the program that must not lose or corrupt what
// it was asked to write: standard streams closed at start, a reader of
// standard output that leaves, a terminal that closes, and a quit signal
// before the script has even been read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/fixture_pictures.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace vork {
namespace {

using test::RunResult;

// A joystick from the start (its notice goes to standard output at once), a
// snapshot that cannot be written (its file name is taken by a folder), a
// quit at tick 100 and one line after it: both streams carry text while the
// WAV is being written.
const std::string kScript = "0 joy attach\n50 snap blocked\n100 quit\n101 snap never\n";

struct Folder {
    test::TempDir dir;
    std::filesystem::path data() const { return dir / "vork"; }
    std::filesystem::path script() const { return dir / "script.txt"; }
    std::filesystem::path wav() const { return dir / "out.wav"; }

    explicit Folder(const std::string& text) {
        std::filesystem::create_directories(data());
        test::writeFixtureSet(data());
        test::writeTextFile(script(), text);
        std::filesystem::create_directories(dir / "blocked.png");
    }

    test::ChildOptions options() const {
        test::ChildOptions o;
        o.args = {"--headless",   "--data",          data().string(),
                  "--script",     script().string(), "--audio-out",
                  wav().string(), "--snap-dir",      dir.path().string()};
        return o;
    }
};

RunResult runToEnd(const test::ChildOptions& options) {
    test::Child child(options);
    return child.finish(std::chrono::seconds(120));
}

// The run as it should be: every stream open and read.
struct Reference {
    RunResult result;
    std::string wav;
};

const Reference& reference() {
    static const Reference ref = [] {
        Folder f(kScript);
        Reference r;
        r.result = runToEnd(f.options());
        r.wav = test::readTextFile(f.wav());
        return r;
    }();
    return ref;
}

TEST(Streams, TheReferenceRunWritesAWholeWavAndBothStreams) {
    const Reference& ref = reference();
    EXPECT_EQ(ref.result.exitCode, 3) << "a snapshot was lost: " << ref.result.err;
    EXPECT_EQ(ref.result.out, "Joystick Detected in Port 1.\n" + test::sessionReport(0));
    EXPECT_EQ(ref.result.err.rfind("vork: cannot write the snapshot ", 0), 0u) << ref.result.err;
    EXPECT_NE(ref.result.err.find("\nvork: 1 script line after the run's end was not used\n"),
              std::string::npos)
        << ref.result.err;
    ASSERT_GT(ref.wav.size(), 44u);
}

struct Closed {
    const char* name;
    std::vector<int> fds;
};

void PrintTo(const Closed& c, std::ostream* os) { *os << c.name; }

class ClosedAtStart : public ::testing::TestWithParam<Closed> {};

TEST_P(ClosedAtStart, NoTextReachesTheWavAndItIsWhole) {
    Folder f(kScript);
    test::ChildOptions options = f.options();
    options.closedStreams = GetParam().fds;
    const RunResult r = runToEnd(options);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    const std::string wav = test::readTextFile(f.wav());
    EXPECT_EQ(wav.size(), reference().wav.size());
    EXPECT_TRUE(wav == reference().wav) << "the WAV differs from a run with every stream open";
    EXPECT_EQ(wav.find("Thank you"), std::string::npos);
    EXPECT_EQ(wav.find("vork:"), std::string::npos);
    EXPECT_EQ(wav.find("Joystick"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedAtStart,
                         ::testing::Values(Closed{"stdout", {1}}, Closed{"stderr", {2}},
                                           Closed{"stdout and stderr", {1, 2}},
                                           Closed{"all three", {0, 1, 2}}));

TEST(Streams, AReaderThatLeavesDoesNotEndTheRun) {
    Folder f(kScript);
    test::ChildOptions options = f.options();
    options.outputReaderGone = true;
    const RunResult r = runToEnd(options);
    EXPECT_EQ(r.exitCode, 3) << "ended by a signal? " << r.err;
    // The same two lines as the reference's, in its own folder.
    EXPECT_EQ(r.err, "vork: cannot write the snapshot " + (f.dir / "blocked.png").string() +
                         ": Is a directory\n"
                         "vork: 1 script line after the run's end was not used\n");
    EXPECT_TRUE(test::readTextFile(f.wav()) == reference().wav) << "the WAV is not whole";
}

// The WAV of a run that ended before its first sample: a header alone, with
// sizes that say so.
void expectEmptyWav(const std::filesystem::path& file) {
    const std::string wav = test::readTextFile(file);
    ASSERT_EQ(wav.size(), 44u);
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(wav[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(wav[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(wav[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(wav[at + 3])) << 24;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), 36u);
    EXPECT_EQ(u32(40), 0u);
}

struct EarlySignal {
    const char* name;
    int sig;
    bool ignoredAtStart;  // as a shell without job control starts `vork &`
};

void PrintTo(const EarlySignal& e, std::ostream* os) { *os << e.name; }

class SignalBeforeTheScript : public ::testing::TestWithParam<EarlySignal> {};

// The script is a FIFO nobody writes: the program waits in opening it, before
// the first line is read, and the signal comes then.
TEST_P(SignalBeforeTheScript, TakesTheQuitPathWithTheFilesWhole) {
    const EarlySignal& e = GetParam();
    Folder f("");
    std::filesystem::remove(f.script());
    ASSERT_EQ(mkfifo(f.script().c_str(), 0600), 0);
    test::ChildOptions options = f.options();
    if (e.ignoredAtStart) options.ignoredSignals = {e.sig};
    test::Child child(options);
    ASSERT_TRUE(child.waitUntilOpeningFifo(std::chrono::seconds(60)));
    child.signal(e.sig);
    const RunResult r = child.finish(std::chrono::seconds(60));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, test::sessionReport(0));
    EXPECT_EQ(r.err, "");
    expectEmptyWav(f.wav());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalBeforeTheScript,
                         ::testing::Values(EarlySignal{"SIGTERM", SIGTERM, false},
                                           EarlySignal{"SIGINT", SIGINT, false},
                                           EarlySignal{"SIGHUP", SIGHUP, false},
                                           EarlySignal{"SIGINT ignored at start", SIGINT, true}));

// A long script that a signal interrupts while it is being read: the rest is
// not read, the quit path is taken.
TEST(Signals, ASignalWhileAHugeScriptIsReadStopsTheReading) {
    std::string text;
    for (int i = 0; i < 400000; ++i) text += "1 down A\n1 up A\n";
    Folder f(text);
    test::Child child(f.options());
    // Once the program catches it, the signal ends the run the same way
    // whenever it lands, during the reading or in the run. (Before that
    // moment the program is not yet running: nothing of it can answer.)
    ASSERT_TRUE(child.waitUntilCatching(SIGTERM, std::chrono::seconds(60)));
    child.signal(SIGTERM);
    const RunResult r = child.finish(std::chrono::seconds(60));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, test::sessionReport(0));
    const std::string wav = test::readTextFile(f.wav());
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(static_cast<uint8_t>(wav[40]) | static_cast<uint8_t>(wav[41]) << 8 |
                  static_cast<uint8_t>(wav[42]) << 16 | static_cast<uint8_t>(wav[43]) << 24,
              static_cast<int>(wav.size() - 44));
}

}  // namespace
}  // namespace vork
