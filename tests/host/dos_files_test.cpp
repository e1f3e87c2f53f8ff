#include "host/dos_files.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vork {
namespace {

namespace fs = std::filesystem;

// A drive C: holding the data directory VORK (spelt "vork" on the host)
// with a mix of spellings, a folder and a second folder level.
class DosFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = drive.path() / "vork";
        fs::create_directories(data / "Sub" / "Deeper");
        for (const char* name : {"vork_vol.000", "VORK_VOL.001", "Vork_Vol.002", "both.txt",
                                 "BOTH.TXT", "Sub/inner.pcx", "Sub/Deeper/deep.dat"})
            test::writeTextFile(data / name, name);
        fs::create_directory(data / "vork_vol.003");  // a folder, not a file
        fs::create_directories(drive.path() / "OTHER");
        test::writeTextFile(drive.path() / "OTHER" / "x.bin", "x");
        test::writeTextFile(drive.path() / "root.txt", "r");
        // Windows folds case: there both.txt and BOTH.TXT are one file.
        foldsCase = fs::equivalent(data / "both.txt", data / "BOTH.TXT");
        saved = dosDirectories();
        setDosDirectories({data, drive.path()});
    }
    void TearDown() override { setDosDirectories(saved); }

    test::TempDir drive;
    fs::path data;
    bool foldsCase = false;
    DosDirectories saved;
};

TEST_F(DosFilesTest, RemembersTheDirectories) {
    EXPECT_EQ(dosDirectories().current, data);
    EXPECT_EQ(dosDirectories().driveC, drive.path());
}

TEST_F(DosFilesTest, FindsNamesWhateverTheirCase) {
    const struct {
        const char* dosName;
        const char* hostFile;       // under the drive
        bool twoSpellings = false;  // needs a file system that keeps case apart
    } cases[] = {
        {"vork_vol.000", "vork/vork_vol.000"},
        {"VORK_VOL.000", "vork/vork_vol.000"},
        {"vork_vol.001", "vork/VORK_VOL.001"},
        {"vOrK_vOl.002", "vork/Vork_Vol.002"},
        {"both.txt", "vork/both.txt", true},  // the exact spelling wins
        {"BOTH.TXT", "vork/BOTH.TXT", true},
        {"Both.Txt", "vork/BOTH.TXT", true},  // else the first in name order
        {"c:\\vork\\vork_vol.000", "vork/vork_vol.000"},
        {"C:\\VORK\\VORK_VOL.001", "vork/VORK_VOL.001"},
        {"c:\\root.txt", "root.txt"},
        {"c:\\other\\X.BIN", "OTHER/x.bin"},
        {"\\vork\\vork_vol.002", "vork/Vork_Vol.002"},  // rooted on the current drive
        {"c:vork_vol.001", "vork/VORK_VOL.001"},        // the drive's current directory
        {"sub\\INNER.PCX", "vork/Sub/inner.pcx"},
        {"c:\\vork\\sub\\deeper\\deep.dat", "vork/Sub/Deeper/deep.dat"},
    };
    for (const auto& c : cases) {
        if (c.twoSpellings && foldsCase) continue;
        const std::optional<fs::path> found = resolveDosName(c.dosName);
        ASSERT_TRUE(found.has_value()) << c.dosName;
        EXPECT_EQ(*found, drive.path() / c.hostFile) << c.dosName;
        EXPECT_EQ(test::readTextFile(*found).empty(), false) << c.dosName;
    }
}

TEST_F(DosFilesTest, RefusesWhatIsNotOneOfItsFiles) {
    for (const char* dosName : {
             "",                           // no name
             "missing.pcx",                // not there
             "c:\\vork\\missing.pcx",      //
             "c:\\nowhere\\vork_vol.000",  // no such folder
             "vork_vol.003",               // a folder
             "sub",                        //
             "c:\\vork",                   //
             "c:\\vork\\",                 // a folder, spelt with its backslash
             "c:\\",                       //
             "c:",                         //
             ".",                          // no walking about
             "..",                         //
             "..\\root.txt",               //
             "c:\\vork\\..\\root.txt",     //
             "c:\\vork\\.\\vork_vol.000",  //
             "c:\\\\vork\\vork_vol.000",   // an empty component
             "sub/inner.pcx",              // the host's separator is no DOS separator
             "d:\\vork\\vork_vol.000",     // only drive C: exists
             "a:vork_vol.000",             //
             "root.txt",                   // on the drive, not in the current directory
         }) {
        EXPECT_FALSE(resolveDosName(dosName).has_value()) << "'" << dosName << "'";
    }
}

TEST_F(DosFilesTest, AMissingDataDirectoryFindsNothing) {
    setDosDirectories({drive.path() / "gone", drive.path() / "gone"});
    EXPECT_FALSE(resolveDosName("vork_vol.001").has_value());
    EXPECT_FALSE(resolveDosName("c:\\vork\\vork_vol.000").has_value());
}

TEST_F(DosFilesTest, AFileInPlaceOfAFolderFindsNothing) {
    setDosDirectories({data / "vork_vol.000", drive.path() / "root.txt"});
    EXPECT_FALSE(resolveDosName("x").has_value());
    EXPECT_FALSE(resolveDosName("c:\\vork\\vork_vol.000").has_value());
}

}  // namespace
}  // namespace vork
