// The settings file as a player writes it, and as the port reads and keeps it.
#include "host/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vork {
namespace {

// Takes the settings from the player's text to the file on disk and back: lines are split into
// names and values, values are checked and turned into Settings, and Settings are printed as text
// again. The tests that need checked values go through this helper, which chains the two reading
// steps and leaves the complaints in the caller's list. Most tests work on strings alone. The
// replacement test writes real files under the test's temporary folder, and the path test brings
// its own made-up environment.
Settings read(const std::string& text, std::vector<std::string>& problems) {
    return settingsFromText(readSettingsText(text), problems);
}

// Binary mode keeps line endings as they are on disk, so a comparison sees the exact bytes. A file
// that cannot be opened gives an empty string, the same as an empty file.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(SettingsFile, ReadsNameValueLinesAndSaysWhatItCannotRead) {
    // Seven lines, the last without a newline. Spaces around names and values and the carriage
    // return are dropped, while the space inside "KP8, W" stays.
    const SettingsText text = readSettingsText(
        "# a comment\n"
        "\n"
        "  fullscreen =  yes  \r\n"
        "up = KP8, W\n"
        "this line has no equals sign\n"
        "= no name\n"
        "window_size=640x480");
    // The comment, the blank line and the two unreadable lines give no entry, so 7 - 4 = 3 remain.
    // It is an ASSERT because the indexing below needs them.
    ASSERT_EQ(text.lines.size(), 3u);
    EXPECT_EQ(text.lines[0].name, "fullscreen");
    EXPECT_EQ(text.lines[0].value, "yes");
    // Comments and blank lines count towards the number, so it matches what the player sees in an
    // editor.
    EXPECT_EQ(text.lines[0].lineNumber, 3);
    EXPECT_EQ(text.lines[1].value, "KP8, W");
    EXPECT_EQ(text.lines[2].name, "window_size");
    EXPECT_EQ(text.lines[2].value, "640x480");
    EXPECT_EQ(text.problems, (std::vector<std::string>{"line 5 is not \"name = value\"",
                                                       "line 6 is not \"name = value\""}));
}

TEST(SettingsFile, AnUpdateKeepsThePlayersCommentsAndOtherLines) {
    const std::string before =
        "# my settings\n"
        "fullscreen = no   \n"
        "someone_elses = 3\n"
        "\n"
        "# the end";
    // A name already present is rewritten in its own place, losing its trailing spaces, and a name
    // without a line goes at the end. "# the end" has no newline, so it must gain one first, or
    // "display = 1" would become part of that comment.
    EXPECT_EQ(updatedSettingsText(before, {{"fullscreen", "yes"}, {"display", "1"}}),
              "# my settings\n"
              "fullscreen = yes\n"
              "someone_elses = 3\n"
              "\n"
              "# the end\n"
              "display = 1\n");
    EXPECT_EQ(updatedSettingsText("", {{"display", "0"}}), "display = 0\n");
}

TEST(SettingsFile, ValuesAreCheckedEachOnItsOwn) {
    struct Case {
        std::string line;
        std::string problem;  // empty: the line is good
    };
    // Some lines are refused only because of a default they run into: F12 is already the
    // screenshot key, and button A already aims. Limits are tried on both sides where they matter,
    // as with 90 and 91 for the dead zone.
    const Case cases[] = {
        {"fullscreen = yes", ""},
        {"fullscreen = 1", "line 1: fullscreen is yes or no"},
        {"window_size = 960x720", ""},
        {"window_size = fit", ""},
        {"window_size = 100x100", "line 1: window_size is fit or WIDTHxHEIGHT, at least 320x240"},
        {"window_size = 99999x720", "line 1: window_size is fit or WIDTHxHEIGHT, at least 320x240"},
        {"window_position = -20,40", ""},
        {"window_position = here", "line 1: window_position is any or X,Y"},
        {"display = 2", ""},
        {"display = -1", "line 1: display is a display's number, from 0"},
        {"touch_side = left", ""},
        {"touch_side = middle", "line 1: touch_side is right or left"},
        {"screenshot = F11", ""},
        {"screenshot = Print", "line 1: screenshot names no key"},
        {"volume = 11", "line 1: volume is no setting of vork's"},
        {"fire = Space, RCtrl", ""},
        {"fire = Spacebar", "line 1: fire: no key is called \"Spacebar\""},
        {"fire = F12", "line 1: fire: F12 takes the screenshots"},
        {"fire = raw:39", "line 1: fire: no key is called \"raw:39\""},
        {"fire_button = RT", ""},
        {"aim_button = Guide", ""},
        {"fire_button = a", "line 1: fire_button names no controller button"},
        {"aim_button = Space", "line 1: aim_button names no controller button"},
        {"fire_button = A", "line 1: fire_button: A cannot both aim and fire; A aims and B fires"},
        {"stick_dead_zone = 0", ""},
        {"stick_dead_zone = 90", ""},
        {"stick_dead_zone = 91", "line 1: stick_dead_zone is a percentage, 0 to 90"},
        {"stick_dead_zone = 5%", "line 1: stick_dead_zone is a percentage, 0 to 90"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so a complaint from one line cannot show up under the next.
        std::vector<std::string> problems;
        read(c.line + "\n", problems);
        // The whole list is compared, so a second, unexpected message fails the case as surely as
        // a missing one.
        EXPECT_EQ(problems, c.problem.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.problem})
            << c.line;
    }
}

TEST(SettingsFile, GoodLinesStandBesideBadOnes) {
    std::vector<std::string> problems;
    const Settings s = read("fullscreen = perhaps\nwindow_size = 640x480\ndisplay = 1\n", problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_FALSE(s.fullscreen);
    ASSERT_TRUE(s.windowSize);
    EXPECT_EQ(s.windowSize->width, 640);
    EXPECT_EQ(s.display, 1);
}

TEST(SettingsFile, ControllerButtonsSwapAndNeverShareOne) {
    std::vector<std::string> problems;
    Settings s = read("fire_button = A\naim_button = B\nstick_dead_zone = 15\n", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.controller.aimButton, PadButton::B);
    EXPECT_EQ(s.controller.fireButton, PadButton::A);
    EXPECT_EQ(s.controller.deadZonePercent, 15);
    // The same button twice: the later line is said, and both keep their defaults.
    s = read("aim_button = X\n# both\nfire_button = X\n", problems);
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "line 3: fire_button: X cannot both aim and fire; A aims and B fires"}));
    EXPECT_EQ(s.controller.aimButton, PadButton::A);
    EXPECT_EQ(s.controller.fireButton, PadButton::B);
    // The defaults are the buttons the game always had, and no dead zone.
    const Settings defaults = defaultSettings();
    EXPECT_EQ(defaults.controller.aimButton, PadButton::A);
    EXPECT_EQ(defaults.controller.fireButton, PadButton::B);
    EXPECT_EQ(defaults.controller.deadZonePercent, 0);
}

TEST(SettingsFile, WhatItPrintsReadsBackToTheSameSettings) {
    std::vector<std::string> problems;
    // Values such as F11, M and 20 differ from the defaults F12, S and 0, so a setting lost in
    // printing would come back as its default and fail the comparison below.
    const Settings chosen = read(
        "fullscreen = yes\nwindow_size = 1280x960\nwindow_position = 10,-5\n"
        "screenshot = F11\nfire = RCtrl\nsound = M\ntouch_side = left\n"
        "aim_button = LB\nfire_button = RT\nstick_dead_zone = 20\n",
        problems);
    ASSERT_TRUE(problems.empty());
    const std::string text = settingsFileText(chosen);
    const Settings again = read(text, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(settingValues(again), settingValues(chosen));
    // Printing a second time gives the same text, so saving unchanged settings does not alter the
    // file.
    EXPECT_EQ(settingsFileText(again), text);
    // Every setting is in it, each with its comment line just above.
    const SettingsText lines = readSettingsText(text);
    EXPECT_EQ(lines.lines.size(), settingValues(chosen).size());
    EXPECT_NE(text.find("# yes or no: what Alt+Enter last chose\nfullscreen = yes\n"),
              std::string::npos);
    // The defaults print as today's keys.
    EXPECT_NE(settingsFileText(defaultSettings()).find("\nup = KP8, Up\n"), std::string::npos);
    for (const char* line :
         {"\naim_button = A\n", "\nfire_button = B\n", "\nstick_dead_zone = 0\n"})
        EXPECT_NE(settingsFileText(defaultSettings()).find(line), std::string::npos) << line;
}

TEST(SettingsFile, ReplacingAFileLeavesNoHalfWrittenOne) {
    // Two folders deep, so that replaceFile has to make the folder itself and the outer one can be
    // removed whole.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "vork-settings-replace" / "vork";
    // Clears what an earlier run left behind: a failed ASSERT returns before the removal at the
    // end.
    std::filesystem::remove_all(dir.parent_path());
    const std::filesystem::path file = dir / "vork.ini";
    // The result holds a message on failure, so false means the file was written.
    ASSERT_FALSE(replaceFile(file, "fullscreen = yes\n"));  // the folder is made
    EXPECT_EQ(contents(file), "fullscreen = yes\n");
    ASSERT_FALSE(replaceFile(file, "fullscreen = no\n"));
    EXPECT_EQ(contents(file), "fullscreen = no\n");
    // The distance from the first entry to the end iterator is the number of entries in the
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);  // no .new file left beside it
    // A file in place of the folder: an error, said, and nothing written.
    const std::filesystem::path blocked = dir / "vork.ini" / "x.ini";
    const auto error = replaceFile(blocked, "display = 1\n");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot"), std::string::npos);
    EXPECT_EQ(contents(file), "fullscreen = no\n");
    std::filesystem::remove_all(dir.parent_path());
}

TEST(SettingsFile, LivesWhereThePlatformKeepsSettings) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        bool windows;
        std::optional<std::string> path;
    };
    // An XDG_CONFIG_HOME that is empty or relative is passed over for .config under HOME. With the
    // Windows rules HOME is no substitute for APPDATA, and there is no path at all.
    const Case cases[] = {
        {{{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/home/p"}}, false, "/x/conf/vork/vork.ini"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/p"}}, false, "/home/p/.config/vork/vork.ini"},
        {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/p"}},
         false,
         "/home/p/.config/vork/vork.ini"},
        {{}, false, std::nullopt},
        {{{"APPDATA", "C:/Users/p/AppData/Roaming"}, {"HOME", "/home/p"}},
         true,
         "C:/Users/p/AppData/Roaming/vork/vork.ini"},
        {{{"HOME", "/home/p"}}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // The variables come through this function and the platform through a flag, so both sets
        // of rules run on any machine, whatever its real environment holds.
        const auto path = defaultSettingsPath(
            [&](const char* name) -> std::optional<std::string> {
                // A variable set to nothing returns an empty string and an unset one returns
                // nullopt, which keeps those two cases apart.
                const auto at = c.env.find(name);
                if (at == c.env.end()) return std::nullopt;
                return at->second;
            },
            c.windows);
        if (!c.path) {
            EXPECT_FALSE(path);
            continue;
        }
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, std::filesystem::path(*c.path));
    }
}

}  // namespace
}  // namespace vork
