// Scripts a tester throws at the program: endless or binary files, a script
// of millions of lines, lines the run never reaches, bytes no terminal should
// see raw, and lines at time 0.
#include <gtest/gtest.h>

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

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // a sanitizer's shadow memory needs the address space
#else
constexpr bool kSanitized = false;
#endif

RunResult runLimited(const std::vector<std::string>& args, unsigned long long bytes) {
    test::ChildOptions options;
    options.args = args;
    if (!kSanitized) options.addressSpaceLimit = bytes;
    test::Child child(options);
    return child.finish(std::chrono::seconds(120));
}

constexpr unsigned long long kMB = 1024 * 1024;

// Nothing but printable ASCII and line ends: no raw control byte from the
// script reaches the terminal.
bool printableText(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c != '\n' && (b < 0x20 || b > 0x7E)) return false;
    }
    return true;
}

TEST(EndlessScripts, AreRefusedWithTheLineNumberNotAnAbort) {
    struct Case {
        const char* path;
        const char* starts;  // how the error begins
    };
    for (const Case& c :
         {Case{"/dev/zero", "vork: /dev/zero:1: the line is longer than 4096 bytes\n"},
          Case{"/dev/urandom", "vork: /dev/urandom:"}}) {
        SCOPED_TRACE(c.path);
        // The limit only keeps a faulty program from taking the machine.
        const RunResult r = runLimited({"--headless", "--script", c.path}, 1024 * kMB);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.starts, 0), 0u) << r.err;
        EXPECT_TRUE(printableText(r.err)) << r.err;
    }
}

TEST(LongScripts, TwoMillionLinesFitInLittleMemory) {
    if (kSanitized) GTEST_SKIP() << "no address space limit under a sanitizer";
    HeadlessRun run;
    std::string text;
    text.reserve(14000000);
    for (int i = 0; i < 2000000; ++i) text += "1 up A\n";
    test::writeTextFile(run.dataDir().parent_path() / "long.txt", text + "2 quit\n");
    const std::string script = (run.dataDir().parent_path() / "long.txt").string();

    // About 32 bytes a line: well within 200 MB.
    RunResult r = runLimited({"--headless", "--script", script}, 200 * kMB);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, test::sessionReport(0));

    // Too little memory for them all is a refused script, never an abort.
    r = runLimited({"--headless", "--script", script}, 60 * kMB);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("vork: " + script + ":", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": the script is too long to hold\n"), std::string::npos) << r.err;
}

TEST(LinesAfterTheEnd, AreCountedOnStandardError) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> extra;
        const char* err;
    };
    const Case cases[] = {
        {"after a quit line",
         "100 quit\n200 snap a\n300 snap b\n",
         {},
         "vork: 2 script lines after the run's end were not used\n"},
        {"at and past --max-ticks",
         "40 snap a\n50 snap b\n60 snap c\n70 quit\n",
         {"--max-ticks", "50"},
         "vork: 2 script lines after the run's end were not used\n"},
        {"after a quit from the menu",
         "125 down KP2\n127 up KP2\n128 down Space\n150 snap a\n",
         {},
         "vork: 1 script line after the run's end was not used\n"},
        {"none", "100 quit\n", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        test::writeFixtureSet(run.dataDir());
        const RunResult r = run.run(c.script, c.extra);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, test::sessionReport(0));
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(ScriptErrors, ShowTheScriptsBytesPrintable) {
    struct Case {
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {std::string("10 snap a\0b", 11), "snap name 'a\\x00b' must be a plain file name"},
        {"\xEF\xBB\xBF"
         "10 quit",
         "'\\xEF\\xBB\\xBF10' is not a tick (a whole or decimal number)"},
        {"10 down \x1B[2J\x07", "unknown key name '\\x1B[2J\\x07'"},
        {"10 \x9B"
         "31m",
         "unknown action '\\x9B31m'"},
    };
    for (const Case& c : cases) {
        HeadlessRun run;
        const RunResult r = run.run("1 snap ok\n" + c.line + "\n");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        const std::string script = (run.dataDir().parent_path() / "script.txt").string();
        EXPECT_EQ(r.err, "vork: " + script + ":2: " + c.message + "\n");
        EXPECT_TRUE(printableText(r.err)) << r.err;
    }
}

// Lines at time 0: a joystick line is in force for the first detection, a
// key line at the first wait, after the keyboard is installed, so that the
// key is held from the start.
TEST(TimeZero, JoystickLinesBeforeStartUpOtherLinesAtTheFirstWait) {
    HeadlessRun stick;
    test::writeFixtureSet(stick.dataDir());
    RunResult r = stick.run("0 joy attach\n50 quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string("Joystick Detected in Port 1.\n") + test::sessionReport(0));

    HeadlessRun run;
    test::writeFixtureSet(run.dataDir());
    r = run.run("0 down KP2\n125 snap menu\n200 quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Keypad 2 held from the start: the pointer went down to the last entry.
    const test::Snapshot menu = test::readSnapshot(run.snap("menu"));
    ASSERT_TRUE(menu.ok);
    const uint8_t pointer = test::blockColour(static_cast<int>(Sprite::MenuPointer));
    EXPECT_EQ(menu.count(113, 119, 193 - 8, 193, pointer), 7 * 9);
}

}  // namespace
}  // namespace vork
