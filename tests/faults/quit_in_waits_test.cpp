// Every way out of the program from every kind of wait: the window closed,
// SIGTERM and SIGINT while the game sits in a tick wait, a menu pass, the
// Space poll of an information screen or of a recalibration, and the wait for
// the end of the round-over sound. Each takes the quit path: the session
// report and the closing notice on standard output, exit code 0.
//
// A headless run does not wait in real time, so to deliver a signal inside a
// given wait the script parks the game there: a snap line whose file is a
// FIFO that nobody reads, so that writing the snapshot blocks at exactly that
// moment of the game's clock. The signal then arrives while the game is in
// that wait, and the wait is what has to take the quit path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "display/sprite_atlas.h"
#include "support/child_process.h"
#include "support/fixture_pictures.h"
#include "support/headless_run.h"
#include "support/snapshot.h"

namespace vork {
namespace {

using test::HeadlessRun;
using test::RunResult;
using test::Snapshot;

using test::kInfoAColour;
using test::kRoundOverColour;
using test::kSplashColour;
using test::kTitleColour;

uint8_t colourOf(Sprite s) { return test::blockColour(static_cast<int>(s)); }

// The menu is up from tick 117; Space at 130 starts a round, which shows its
// level number until about tick 181 and then runs a frame per tick.
const std::string kPlay = "130 down Space\n131 up Space\n";
// Keypad 2 held across one menu pass start moves to the first information
// screen's entry; Enter chooses it.
const std::string kToInfoA = "125.1 down KP2\n125.36 up KP2\n126 down Enter\n126.5 up Enter\n";

struct Wait {
    const char* name;
    std::string script;  // what brings the game there
    std::string at;      // a moment inside the wait
    // What the screen shows then, to prove the moment is inside that wait.
    bool (*shows)(const Snapshot&);
};

int all(const Snapshot& s, uint8_t c) { return s.count(0, 319, 0, 199, c); }
bool anyOf(const Snapshot& s, Sprite sprite) { return all(s, colourOf(sprite)) > 0; }

const Wait kWaits[] = {
    {"the splash's tick wait", "", "50",
     [](const Snapshot& s) { return all(s, kSplashColour) == 320 * 200; }},
    {"a title menu pass", "", "125",
     [](const Snapshot& s) { return anyOf(s, Sprite::MenuPointer) && all(s, kTitleColour) > 0; }},
    {"the Space poll of an information screen", kToInfoA, "140",
     [](const Snapshot& s) { return all(s, kInfoAColour) == 320 * 200; }},
    {"the tick wait of the level display", kPlay, "150",
     [](const Snapshot& s) { return anyOf(s, Sprite::LevelLabel); }},
    {"the tick wait of a frame", kPlay, "200.5",
     [](const Snapshot& s) {
         return anyOf(s, Sprite::GroundStrip) && !anyOf(s, Sprite::LevelLabel);
     }},
    {"the Space poll of a recalibration", kPlay + "200 down C\n201 up C\n", "220",
     [](const Snapshot& s) { return anyOf(s, Sprite::CalibrateNote); }},
    {"the wait for the end of the round-over sound", kPlay + "260 down Esc\n261 up Esc\n", "280",
     [](const Snapshot& s) { return all(s, kRoundOverColour) == 320 * 200; }},
};

void PrintTo(const Wait& w, std::ostream* os) { *os << w.name; }

class QuitInWait : public ::testing::TestWithParam<Wait> {};

TEST_P(QuitInWait, ClosingTheWindowTakesTheQuitPath) {
    const Wait& w = GetParam();
    HeadlessRun run;
    test::writeFixtureSet(run.dataDir());
    // The snap comes first in the file, so it shows the moment of the quit.
    const RunResult r = run.run(w.script + w.at + " snap there\n" + w.at + " quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, test::sessionReport(0));
    EXPECT_EQ(r.err, "");
    const Snapshot s = test::readSnapshot(run.snap("there"));
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(w.shows(s)) << "the moment " << w.at << " is not in " << w.name;
}

TEST_P(QuitInWait, SignalsTakeTheQuitPath) {
    const Wait& w = GetParam();
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : sig == SIGINT ? "SIGINT" : "SIGHUP");
        HeadlessRun run;
        test::writeFixtureSet(run.dataDir());
        const std::filesystem::path fifo = run.snap("park");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const std::filesystem::path script = run.dataDir().parent_path() / "script.txt";
        test::writeTextFile(script, w.script + w.at + " snap park\n");

        test::ChildOptions options;
        // The end of the run far away: only the signal can end it.
        options.args = {"--headless",
                        "--data",
                        run.dataDir().string(),
                        "--snap-dir",
                        run.snapDir().string(),
                        "--script",
                        script.string(),
                        "--max-ticks",
                        "4000000000"};
        test::Child child(options);
        ASSERT_TRUE(child.waitUntilOpeningFifo(std::chrono::seconds(60)))
            << "the game never reached " << w.name;
        child.signal(sig);
        const RunResult r = child.finish(std::chrono::seconds(60));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, test::sessionReport(0));
        // The interrupted snapshot may be reported; nothing else may be.
        if (!r.err.empty()) {
            EXPECT_EQ(r.err.rfind("vork: cannot write the snapshot", 0), 0u) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
}

std::string waitName(const ::testing::TestParamInfo<Wait>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryWait, QuitInWait, ::testing::ValuesIn(kWaits), waitName);

}  // namespace
}  // namespace vork
