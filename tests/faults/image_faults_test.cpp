// Each of the six pictures missing, unreadable, a directory, cut short or
// garbage, in a whole run that visits every screen: the splash, the title
// menu, both information screens, a round and its end, and the quit. A file
// that cannot be read leaves its page as it was and the game goes on; a
// file cut short in its image data draws what it holds. Every run ends
// through the quit path with the session report and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>

#include "display/sprite_atlas.h"
#include "support/child_process.h"
#include "support/fixture_pictures.h"
#include "support/headless_run.h"
#include "support/snapshot.h"

namespace vork {
namespace {

using test::RunResult;
using test::Snapshot;

constexpr uint8_t kSplash = 40;
constexpr uint8_t kTitle = 60;
constexpr uint8_t kInfoA = 70;
constexpr uint8_t kInfoB = 80;
constexpr uint8_t kRoundOver = 90;
const uint8_t kPointer = test::blockColour(static_cast<int>(Sprite::MenuPointer));

// Times in BIOS ticks; the title menu is up from tick 117.
const char* const kTour =
    "50 snap splash\n"
    "125 snap menu\n"
    // Keypad 2 across one pass start, Enter: the first information screen.
    "125.1 down KP2\n125.36 up KP2\n126 down Enter\n126.5 up Enter\n"
    "127 snap info_a\n"
    "128.1 down Space\n128.2 up Space\n"
    // Down to the last entry, up across one pass start: the second one.
    "131 down KP2\n132 up KP2\n133.1 down KP8\n133.36 up KP8\n134 down Enter\n134.5 up Enter\n"
    "135 snap info_b\n"
    "136.1 down Space\n136.2 up Space\n"
    // A round, abandoned with Esc at tick 260; its end lasts to about 410.
    "140 down Space\n141 up Space\n"
    "200 snap round\n"
    "260 down Esc\n261 up Esc\n"
    "280 snap round_over\n"
    "420 snap menu_after_round\n"
    // Quit: keypad 2 held down to the last entry, then Space.
    "430 down KP2\n432 up KP2\n433 down Space\n";

enum class Fault {
    Missing,
    Unreadable,   // no read permission
    Directory,    // a directory of that name
    ShortHeader,  // cut inside the 128-byte header
    Garbage,      // random bytes
    ShortData,    // cut in the middle of the image data
    GarbageData,  // a good header, then random bytes
};

const char* faultName(Fault f) {
    switch (f) {
        case Fault::Missing:
            return "Missing";
        case Fault::Unreadable:
            return "Unreadable";
        case Fault::Directory:
            return "Directory";
        case Fault::ShortHeader:
            return "ShortHeader";
        case Fault::Garbage:
            return "Garbage";
        case Fault::ShortData:
            return "ShortData";
        case Fault::GarbageData:
            return "GarbageData";
    }
    return "?";
}

// Whether the reader refuses the file (status 1 or 2: the page stays as it
// was), or draws from it.
bool refused(Fault f) { return f != Fault::ShortData && f != Fault::GarbageData; }
bool unopenable(Fault f) {
    return f == Fault::Missing || f == Fault::Unreadable || f == Fault::Directory;
}

bool allOf(const Snapshot& s, uint8_t c) { return s.count(0, 319, 0, 199, c) == 320 * 200; }
bool rowOf(const Snapshot& s, int y, uint8_t c) { return s.count(0, 319, y, y, c) == 320; }
// The picture `c` with the pointer on the first entry and nowhere else.
bool withPointer(const Snapshot& s, uint8_t c) {
    return s.count(113, 119, 158, 166, kPointer) == 7 * 9 &&
           s.count(0, 319, 0, 199, kPointer) == 7 * 9 &&
           s.count(0, 319, 0, 199, c) == 320 * 200 - 7 * 9;
}

struct Picture {
    const char* file;
    const char* name;
    uint8_t colour;    // 0 for the block sheet
    const char* snap;  // where its loss shows
    // The snapshot when the file is refused, and when it is read.
    bool (*whenRefused)(const Snapshot&);
    bool (*whenRead)(const Snapshot&);
    // When cut short: the top row read, the bottom row as it was.
    uint8_t bottomWhenCut;
};

const Picture kPictures[] = {
    // Page 1 is still all colour 0 from the mode switch: a black splash.
    {"vork_vol.000", "Splash", kSplash, "splash", [](const Snapshot& s) { return allOf(s, 0); },
     [](const Snapshot& s) { return allOf(s, kSplash); }, 0},
    // Without the sheet the pointer comes from a blank page 3 and is not seen.
    {"vork_vol.001", "Sheet", 0, "menu", [](const Snapshot& s) { return allOf(s, kTitle); },
     [](const Snapshot& s) { return withPointer(s, kTitle); }, 0},
    // The information screen's page still holds the title, shown without pointer.
    {"vork_vol.002", "InfoA", kInfoA, "info_a", [](const Snapshot& s) { return allOf(s, kTitle); },
     [](const Snapshot& s) { return allOf(s, kInfoA); }, kTitle},
    // Page 2 holds colour 0 at the first entry: the pointer on black.
    {"vork_vol.003", "Title", kTitle, "menu", [](const Snapshot& s) { return withPointer(s, 0); },
     [](const Snapshot& s) { return withPointer(s, kTitle); }, 0},
    // The work page was cleared at the end of the last frame: black.
    {"vork_vol.004", "RoundOver", kRoundOver, "round_over",
     [](const Snapshot& s) { return allOf(s, 0); },
     [](const Snapshot& s) { return allOf(s, kRoundOver); }, 0},
    {"vork_vol.005", "InfoB", kInfoB, "info_b", [](const Snapshot& s) { return allOf(s, kTitle); },
     [](const Snapshot& s) { return allOf(s, kInfoB); }, kTitle},
};

void writeGoodPicture(const Picture& p, const std::filesystem::path& path) {
    if (p.colour == 0)
        test::writeBlockSheet(path);
    else
        test::writeSolidPicture(path, p.colour);
}

std::string randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string b(n, '\0');
    for (char& c : b) c = static_cast<char>(rng());
    return b;
}

// Puts the damaged file in place of the good one.
void damage(const Picture& p, Fault f, const std::filesystem::path& path) {
    std::string good = test::readTextFile(path);
    switch (f) {
        case Fault::Missing:
            std::filesystem::remove(path);
            break;
        case Fault::Unreadable:
            std::filesystem::permissions(path, std::filesystem::perms::none);
            break;
        case Fault::Directory:
            std::filesystem::remove(path);
            std::filesystem::create_directory(path);
            break;
        case Fault::ShortHeader:
            test::writeTextFile(path, good.substr(0, 100));
            break;
        case Fault::Garbage: {
            std::string junk = randomBytes(3000, 7 + p.file[11]);
            junk[0] = 0x55;  // not the PCX maker byte
            test::writeTextFile(path, junk);
            break;
        }
        case Fault::ShortData:
            test::writeTextFile(path, good.substr(0, good.size() / 2));
            break;
        case Fault::GarbageData:
            test::writeTextFile(path, good.substr(0, 128) + randomBytes(20000, 11 + p.file[11]));
            break;
    }
}

using Case = std::tuple<Picture, Fault>;

class ImageFault : public ::testing::TestWithParam<Case> {};

TEST_P(ImageFault, TheGameGoesOnAndQuitsCleanly) {
    const auto& [picture, fault] = GetParam();
    test::TempDir dir;
    const std::filesystem::path data = dir / "vork";
    const std::filesystem::path snaps = dir / "snaps";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(snaps);
    for (const Picture& p : kPictures) writeGoodPicture(p, data / p.file);
    damage(picture, fault, data / picture.file);
    test::writeTextFile(dir / "script.txt", kTour);

    test::ChildOptions options;
    options.args = {"--headless",
                    "--data",
                    data.string(),
                    "--snap-dir",
                    snaps.string(),
                    "--script",
                    (dir / "script.txt").string()};
    options.withoutReadOverride = fault == Fault::Unreadable;
    test::Child child(options);
    const RunResult r = child.finish(std::chrono::seconds(120));
    if (r.exitCode == test::kCannotDropOverride)
        GTEST_SKIP() << "running as root and cannot give up reading every file";

    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, test::sessionReport(0));
    // A picture that cannot be opened is named on standard error (each time
    // the game asks for it); one that opens says nothing, however damaged.
    if (unopenable(fault)) {
        EXPECT_NE(r.err.find(std::string("vork: cannot open the picture ")), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(picture.file), std::string::npos) << r.err;
    } else {
        EXPECT_EQ(r.err, "");
    }

    const Snapshot s = test::readSnapshot(snaps / (std::string(picture.snap) + ".png"));
    ASSERT_TRUE(s.ok) << picture.snap;
    if (refused(fault)) {
        EXPECT_TRUE(picture.whenRefused(s)) << picture.snap << " as without the file";
    } else if (fault == Fault::ShortData && picture.colour != 0) {
        EXPECT_TRUE(rowOf(s, 0, picture.colour)) << "the rows that are there are drawn";
        EXPECT_TRUE(rowOf(s, 199, picture.bottomWhenCut)) << "the rest stays as it was";
    }

    // The screens that do not depend on this file are as always.
    for (const Picture& other : kPictures) {
        // (The menu shows both the sheet and the title.)
        if (std::string(other.snap) == picture.snap) continue;
        const Snapshot o = test::readSnapshot(snaps / (std::string(other.snap) + ".png"));
        ASSERT_TRUE(o.ok) << other.snap;
        EXPECT_TRUE(other.whenRead(o)) << other.snap;
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(std::get<0>(info.param).name) + faultName(std::get<1>(info.param));
}

void PrintTo(const Picture& p, std::ostream* os) { *os << p.file; }

INSTANTIATE_TEST_SUITE_P(EveryPicture, ImageFault,
                         ::testing::Combine(::testing::ValuesIn(kPictures),
                                            ::testing::Values(Fault::Missing, Fault::Unreadable,
                                                              Fault::Directory, Fault::ShortHeader,
                                                              Fault::Garbage, Fault::ShortData,
                                                              Fault::GarbageData)),
                         caseName);

}  // namespace
}  // namespace vork
