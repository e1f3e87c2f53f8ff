/*
 * Feeds script text to parseScript, parseTickTime, printable and readScript and checks the lines,
 * times and error texts that come back. parseWhole and parseOk stand for a parse that must
 * succeed, parseError for one that must fail. parseOk drops the Script around the lines, so a test
 * that needs a snap name or linesAfterEnd goes through parseWhole or calls parseScript itself.
 * Many error texts are compared letter for letter, so rewording a message in the parser means
 * changing it here too.
 */
#include "host/headless/script.h"

#include <gtest/gtest.h>

#include "host/headless/virtual_clock.h"
#include "support/temp_dir.h"

namespace vork {
namespace {

// A failed parse is recorded with its error and the script is returned all the same: the ASSERT
// macros cannot be used in a function that returns a value.
Script parseWhole(const std::string& text) {
    Script script;
    std::string error;
    EXPECT_TRUE(parseScript(text, "s.txt", script, error)) << error;
    return script;
}

std::vector<ScriptLine> parseOk(const std::string& text) {
    const Script script = parseWhole(text);
    return std::vector<ScriptLine>(script.lines.begin(), script.lines.end());
}

// The script must come back empty even when good lines stood before the bad one, so a caller never
// sees half a script.
std::string parseError(const std::string& text) {
    Script script;
    std::string error;
    EXPECT_FALSE(parseScript(text, "s.txt", script, error)) << text;
    EXPECT_TRUE(script.lines.empty());
    return error;
}

// Only the first byteCount entries of bytes belong to the key; what lies after them is left out of
// the comparison.
std::vector<uint8_t> bytesOf(const ScriptLine& line) {
    return std::vector<uint8_t>(line.bytes.begin(), line.bytes.begin() + line.byteCount);
}

TEST(Script, ReadsEveryKindOfLine) {
    const Script script = parseWhole(
        "# a whole session\n"
        "\n"
        "0 joy attach\n"
        "   3   down   KP8   # steer up\n"
        "3\tup\tUp\r\n"
        "10 snap title-1\n"
        "11 joy axes -32768 32767\n"
        "11 joy buttons 3\n"
        "12 joy detach\n"
        "200.25 quit\n");
    const auto& lines = script.lines;
    // Ten lines of text give eight actions: the comment and the blank line yield nothing but still
    // count, so the first action has line number 3.
    ASSERT_EQ(lines.size(), 8u);

    EXPECT_EQ(lines[0].action, ScriptAction::JoyAttach);
    EXPECT_EQ(lines[0].time, 0u);
    EXPECT_EQ(lines[0].lineNumber, 3);

    EXPECT_EQ(lines[1].action, ScriptAction::KeyBytes);
    EXPECT_EQ(bytesOf(lines[1]), std::vector<uint8_t>{0x48});
    EXPECT_EQ(lines[1].time, 3 * kClockUnitsPerTick);
    EXPECT_EQ(lines[1].lineNumber, 4);

    // Up on the arrow keys shares its code with KP8 and is told apart by the 0xE0 prefix. The
    // release sets the top bit of the code: 0x48 | 0x80 = 0xC8. This line also ends in \r\n, and
    // the \r must not become part of the key name.
    EXPECT_EQ(bytesOf(lines[2]), (std::vector<uint8_t>{0xE0, 0xC8}));

    EXPECT_EQ(lines[3].action, ScriptAction::Snap);
    // The name is looked up through the script, because the line alone does not give its text.
    EXPECT_EQ(script.snapName(lines[3]), "title-1");

    EXPECT_EQ(lines[4].action, ScriptAction::JoyAxes);
    EXPECT_EQ(lines[4].axisX, -32768);
    EXPECT_EQ(lines[4].axisY, 32767);

    EXPECT_EQ(lines[5].action, ScriptAction::JoyButtons);
    EXPECT_EQ(lines[5].buttons, 3);

    EXPECT_EQ(lines[6].action, ScriptAction::JoyDetach);

    EXPECT_EQ(lines[7].action, ScriptAction::Quit);
    // The fraction is kept: 0.25 of 229376000 units is 57344000 units after tick 200.
    EXPECT_EQ(lines[7].time, 200 * kClockUnitsPerTick + kClockUnitsPerTick / 4);
    EXPECT_EQ(lines[7].lineNumber, 10);
}

TEST(Script, EmptyAndCommentOnlyScriptsHaveNoLines) {
    EXPECT_TRUE(parseOk("").empty());
    EXPECT_TRUE(parseOk("\n\n  \t\n# nothing\n   # at all\n").empty());
    // A last line without its line end still counts.
    EXPECT_EQ(parseOk("5 quit").size(), 1u);
}

// Times are worked out in whole units from the decimal text. Leading and trailing zeros change
// nothing, and the largest case has 18 digits after the point, which is still accepted.
TEST(Script, DecimalTicksAreExact) {
    const uint64_t tick = kClockUnitsPerTick;
    const struct {
        const char* text;
        uint64_t units;
    } cases[] = {
        {"0", 0},
        {"0.0", 0},
        {"7", 7 * tick},
        {"007.500", 7 * tick + tick / 2},
        {"0.1", tick / 10},  // one tenth of a tick is a whole number of units
        {"1.001", tick + tick / 1000},
        {"0.000001", 230},  // 229.376 units, rounded up to the next whole unit
        {"4294967295", 4294967295ull * tick},
        {"4294967295.999999999999999999", 4294967296ull * tick},  // just short of a tick more
    };
    for (const auto& c : cases) {
        // Starts at 1 so that the cases expecting 0 pass only if parseTickTime really writes its
        // result.
        uint64_t units = 1;
        std::string error;
        ASSERT_TRUE(parseTickTime(c.text, units, error)) << c.text << ": " << error;
        EXPECT_EQ(units, c.units) << c.text;
    }
    // A time that does not fall on a whole unit is never rounded down to
    // before itself, nor up past the next unit.
    uint64_t units = 0;
    std::string error;
    ASSERT_TRUE(parseTickTime("0.3333333", units, error));
    EXPECT_EQ(units, 76458660u);  // 0.3333333 * 229376000 = 76458659.35...
}

TEST(Script, RefusesMalformedTicks) {
    // Signs, spaces, exponents, hex and a point without digits on both sides are refused. So is
    // 4294967296, one past the largest 32-bit tick, and a fraction of 19 digits, one more than the
    // longest accepted above.
    for (const char* text : {"", "-1", "+1", "1.", ".5", "1..2", "1.2.3", "1e3", "0x10", "12a",
                             "4294967296", "99999999999999999999", "1.0000000000000000001", " 1"}) {
        uint64_t units = 0;
        std::string error;
        EXPECT_FALSE(parseTickTime(text, units, error)) << "'" << text << "'";
        EXPECT_FALSE(error.empty());
    }
}

TEST(Script, TimesMayRepeatButNotGoBack) {
    // Equal times are allowed, and 1.5 and 1.50 are the same time. The first quit ends the script,
    // so three lines are kept and the fourth is only counted.
    const Script script = parseWhole("1 down A\n1 up A\n1.5 quit\n1.50 quit\n");
    // The second quit is checked and counted, but the run never gets there.
    EXPECT_EQ(script.lines.size(), 3u);
    EXPECT_EQ(script.linesAfterEnd, 1u);
    EXPECT_EQ(parseError("5 down A\n# fine\n4.99 up A\n"),
              "s.txt:3: time 4.99 comes before the line above");
    // Closer together than one clock unit is still an order.
    EXPECT_EQ(parseError("1.0000000001 down A\n1.00000000009 up A\n").substr(0, 8), "s.txt:2:");
}

TEST(Script, MalformedLinesNameTheirLine) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"down A", "'down' is not a tick (a whole or decimal number)"},
        {"5", "an action must follow the tick"},
        {"5 press A", "unknown action 'press'"},
        {"5 Down A", "unknown action 'Down'"},
        {"5 down", "expected 'down KEY'"},
        {"5 up", "expected 'up KEY'"},
        {"5 down A B", "unexpected 'B' after 'down KEY'"},
        {"5 down Foo", "unknown key name 'Foo'"},
        {"5 down raw:100", "unknown key name 'raw:100'"},
        {"5 snap", "expected 'snap NAME'"},
        {"5 snap a b", "unexpected 'b' after 'snap NAME'"},
        {"5 snap ../up", "snap name '../up' must be a plain file name"},
        {"5 snap a\\b", "snap name 'a\\b' must be a plain file name"},
        {"5 quit now", "unexpected 'now' after 'quit'"},
        {"5 joy", "expected 'joy attach', 'joy detach', 'joy axes X Y' or 'joy buttons B'"},
        {"5 joy plug", "unknown joy action 'plug'"},
        {"5 joy attach 1", "unexpected '1' after 'joy attach'"},
        {"5 joy detach x", "unexpected 'x' after 'joy detach'"},
        {"5 joy axes 1", "expected 'joy axes X Y'"},
        {"5 joy axes 1 2 3", "unexpected '3' after 'joy axes X Y'"},
        {"5 joy axes 32768 0", "axis value '32768' is not a whole number from -32768 to 32767"},
        {"5 joy axes 0 -32769", "axis value '-32769' is not a whole number from -32768 to 32767"},
        {"5 joy axes 0 1.5", "axis value '1.5' is not a whole number from -32768 to 32767"},
        {"5 joy axes x 0", "axis value 'x' is not a whole number from -32768 to 32767"},
        {"5 joy axes - 0", "axis value '-' is not a whole number from -32768 to 32767"},
        {"5 joy buttons", "expected 'joy buttons B'"},
        {"5 joy buttons 4", "buttons value '4' is not 0, 1, 2 or 3"},
        {"5 joy buttons -1", "buttons value '-1' is not 0, 1, 2 or 3"},
        {"5 joy buttons 01", "buttons value '01' is not 0, 1, 2 or 3"},
    };
    // The whole message is compared, with the file name and line number in front. The good quit
    // after the bad line shows that parsing does not carry on past the error and succeed.
    for (const auto& c : cases) {
        // Two good lines and a comment first, so the line number is 4.
        const std::string text =
            "0 joy attach\n# note\n1 down A\n" + std::string(c.line) + "\n9 quit\n";
        EXPECT_EQ(parseError(text), std::string("s.txt:4: ") + c.message) << c.line;
    }
}

TEST(Script, AxisValuesAcrossTheirRange) {
    // An axis value may carry a plus sign, unlike a tick, and -0 reads as 0. Both ends of the
    // signed 16-bit range are accepted as they are.
    const std::vector<ScriptLine> lines =
        parseOk("1 joy axes 0 -0\n1 joy axes +12 -12\n1 joy axes 32767 -32768\n");
    EXPECT_EQ(lines[0].axisX, 0);
    EXPECT_EQ(lines[0].axisY, 0);
    EXPECT_EQ(lines[1].axisX, 12);
    EXPECT_EQ(lines[1].axisY, -12);
    EXPECT_EQ(lines[2].axisX, 32767);
    EXPECT_EQ(lines[2].axisY, -32768);
}

TEST(Script, LinesPastTheEndAreCountedNotKept) {
    Script script;
    std::string error;
    // The last argument is the end of the run, here tick 2. The snaps at 1 and 2 are kept; those
    // at 2.5 and 3 are past it and only raise linesAfterEnd to 2.
    ASSERT_TRUE(parseScript("1 snap a\n2 snap b\n2.5 snap c\n3 snap d\n", "s.txt", script, error,
                            2 * kClockUnitsPerTick))
        << error;
    ASSERT_EQ(script.lines.size(), 2u);  // a line at the end itself still runs
    EXPECT_EQ(script.snapName(script.lines[1]), "b");
    EXPECT_EQ(script.linesAfterEnd, 2u);
    // Names are stored back to back without a separator, so a line has to know where its own name
    // lies. The names c and d of the dropped lines are not stored.
    EXPECT_EQ(script.names, "ab");
    // Still checked: a malformed line past the end is an error all the same.
    EXPECT_FALSE(parseScript("1 quit\n2 snap a/b\n", "s.txt", script, error));
    EXPECT_EQ(error.substr(0, 8), "s.txt:2:");
}

TEST(Script, ErrorsShowTheLinesBytesPrintable) {
    // The length is given because a string built from the literal alone would stop at the zero
    // byte. The eleven bytes include that zero and the line end.
    EXPECT_EQ(parseError(std::string("1 snap a\0b\n", 11)),
              "s.txt:1: snap name 'a\\x00b' must be a plain file name");
    // The literal is split after \xBF because the digits of 100 would otherwise be read as part of
    // the hex escape.
    EXPECT_EQ(parseError("\xEF\xBB\xBF"
                         "100 quit\n"),
              "s.txt:1: '\\xEF\\xBB\\xBF100' is not a tick (a whole or decimal number)");
    EXPECT_EQ(parseError("1 down \x1B[2J\x7F\n"), "s.txt:1: unknown key name '\\x1B[2J\\x7F'");
    // A backslash is left as it is, not doubled, and a space stays. Bytes outside the printable
    // range, such as the tab, become \x and two hex digits.
    EXPECT_EQ(printable("a\\b~ \t"), "a\\b~ \\x09");
}

TEST(Script, ALineLongerThanTheLimitIsMalformed) {
    // "1 snap " takes 7 bytes, so the name fills the line to exactly the limit. The line end is
    // not counted: adding it still parses, while one more n does not.
    const std::string longest = "1 snap " + std::string(kMaxScriptLineBytes - 7, 'n');
    EXPECT_EQ(parseOk(longest + "\n").size(), 1u);
    EXPECT_EQ(parseError("1 quit\n" + longest + "n\n"),
              "s.txt:2: the line is longer than 4096 bytes");
    // The limit holds for comments too, and for a last line that has no line end.
    EXPECT_EQ(parseError("# " + std::string(5000, '#')),
              "s.txt:1: the line is longer than 4096 bytes");
}

TEST(Script, ReadsAFileAndNamesItInErrors) {
    test::TempDir dir;
    const std::string path = (dir / "run.txt").string();
    test::writeTextFile(path, "1 down Space\n2 up Space\n");
    // The same Script is passed to each read below, so the later failures start from one that
    // already holds lines.
    Script lines;
    std::string error;
    ASSERT_TRUE(readScript(path, lines, error)) << error;
    EXPECT_EQ(lines.lines.size(), 2u);

    test::writeTextFile(path, "1 down Space\n\n2 up Spacebar\n");
    EXPECT_FALSE(readScript(path, lines, error));
    EXPECT_EQ(error, path + ":3: unknown key name 'Spacebar'");

    EXPECT_FALSE(readScript((dir / "missing.txt").string(), lines, error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
    // On some systems a directory can be opened like a file and fails only when read, so this case
    // covers the read as well as the open.
    EXPECT_FALSE(readScript(dir.path().string(), lines, error));  // a directory
    EXPECT_NE(error.find(dir.path().string()), std::string::npos);
}

}  // namespace
}  // namespace vork
