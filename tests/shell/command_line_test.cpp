/*
 * Checks how command-line arguments become PortOptions, at two levels. The CommandLine tests call
 * parseCommandLine in this process through a small helper and look at the options, the result and
 * the error text. The CommandLineProcess tests run the program itself and look at its exit code
 * and both output streams. The usage text links the two: it is held against the documentation page
 * and against what the program prints.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace vork {
namespace {

// Supplies the program name as argument 0, so tests list only what follows it. The vector is a
// copy, so the insertion does not reach the caller. No null pointer follows the last argument, so
// the parser has to go by the count.
CommandLineResult parse(std::vector<const char*> args, PortOptions& options, std::string& error) {
    args.insert(args.begin(), "vork");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

// Values are given both as a separate argument and after "=". The plain words stand between
// options, and both are kept, in their order.
TEST(CommandLine, OptionsAreTakenOutAndTheFirstWordIsLeft) {
    PortOptions o;
    std::string error;
    ASSERT_EQ(parse({"--data", "/d", "ZOTH", "--drive-c=/c", "--headless", "--script", "s.txt",
                     "--snap-dir", "snaps", "--audio-out", "a.wav", "--max-ticks", "500", "PELDA",
                     "--scale", "4", "--fullscreen"},
                    o, error),
              CommandLineResult::Run)
        << error;
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.driveCDir, "/c");
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.snapDir, "snaps");
    EXPECT_EQ(o.audioOut, "a.wav");
    EXPECT_EQ(o.maxTicks, 500u);
    EXPECT_EQ(o.scale, 4);
    EXPECT_EQ(o.gameArgs, (std::vector<std::string>{"ZOTH", "PELDA"}));
}

TEST(CommandLine, DefaultsWithNothingGiven) {
    PortOptions o;
    std::string error;
    ASSERT_EQ(parse({}, o, error), CommandLineResult::Run);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.scale, 3);
    EXPECT_EQ(o.maxTicks, 200000u);
    EXPECT_EQ(o.snapDir, ".");
    EXPECT_TRUE(o.gameArgs.empty());
}

TEST(CommandLine, BadOptionsAreErrors) {
    // Each entry must fail on its own. 99999999999 is more than 32 bits hold, and "1e5" is refused
    // although --headless is there. --audio-out is accepted in the first test, where --headless
    // accompanies it.
    const std::vector<std::vector<const char*>> bad = {
        {"--frobnicate"},
        {"--data"},
        {"--scale", "0"},
        {"--scale", "17"},
        {"--scale", "two"},
        {"--max-ticks", "-5"},
        {"--max-ticks", "99999999999"},
        {"--headless", "--max-ticks", "1e5"},
        {"--headless=yes"},
        {"--script", "s.txt"},  // needs --headless
        {"--audio-out", "a.wav"},
        {"--data="},
        {"--no-settings", "--settings-file", "vork.ini"},
        {"--settings-file"},
    };
    for (const auto& args : bad) {
        // New for each entry, so that neither an option nor an error text from the entry before
        // can affect the result.
        PortOptions o;
        std::string error;
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(parse(args, o, error), CommandLineResult::Error);
        EXPECT_FALSE(error.empty());
        // The program adds the line end itself when it prints the error, with the usage text after
        // it.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(CommandLine, SingleDashArgumentsBelongToTheGame) {
    PortOptions o;
    std::string error;
    ASSERT_EQ(parse({"-x", "MOSK"}, o, error), CommandLineResult::Run);
    EXPECT_EQ(o.gameArgs.front(), "-x");
}

// --help points to the headless page, and the page documents every option
// that the usage text lists.
TEST(CommandLine, TheHeadlessPageDocumentsEveryOption) {
    const std::string usage = usageText();
    EXPECT_NE(usage.find("docs/headless.md"), std::string::npos) << usage;
    const std::string page =
        test::readTextFile(std::filesystem::path(VORK_SOURCE_DIR) / "docs" / "headless.md");
    std::istringstream lines(usage);
    std::string line;
    int options = 0;
    while (std::getline(lines, line)) {
        // Only lines that begin with exactly two spaces and two dashes count as options; rfind at
        // position 0 tests the start of the line.
        if (line.rfind("  --", 0) != 0) continue;
        // For a line such as "  --data DIR" the space is found at 8, so 6 characters are taken,
        // "--data". With no space after the name, the rest of the line is taken.
        const std::string option = line.substr(2, line.find(' ', 2) - 2);
        ++options;
        // Only the opening backtick is required, so the page may write the option together with
        // its value.
        EXPECT_NE(page.find("`" + option), std::string::npos) << option << " is not on the page";
    }
    // Without a minimum, a change in the layout of the usage text could leave the loop with
    // nothing to check and the test would still pass.
    EXPECT_GE(options, 11);
}

TEST(CommandLineProcess, HelpAndVersionPrintAndExitZero) {
    test::RunResult help = test::runVork({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, usageText());
    EXPECT_EQ(help.err, "");

    // --version takes effect even after a word meant for the game.
    test::RunResult version = test::runVork({"ZOTH", "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("vork ", 0), 0u) << version.out;
}

TEST(CommandLineProcess, UnknownOptionGivesOneLineAndUsageOnStandardError) {
    test::RunResult r = test::runVork({"--headless", "--bogus"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // The usage text that --help sends to standard output goes to standard error here, after the
    // error line.
    EXPECT_EQ(r.err, std::string("vork: unknown option '--bogus'\n") + usageText());
}

TEST(CommandLineProcess, MalformedScriptLineIsReportedWithItsNumber) {
    test::HeadlessRun run;
    // The comment and the empty line count too, which makes the bad line number 4.
    test::RunResult r = run.run("# fine\n10 down Space\n\n20 jump Space\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "") << "the game does not start";
    EXPECT_NE(r.err.find(":4"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vork
