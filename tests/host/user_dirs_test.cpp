// The pictures folder as the desktop's user-dirs.dirs names it: under the
// home or absolute, in the user's language, the last line holding, and
// nothing for a folder turned off or a line the file's format does not make.
#include "host/user_dirs.h"

#include <gtest/gtest.h>

namespace vork {
namespace {

TEST(UserDirs, ThePicturesFolderTheFileNames) {
    struct Case {
        const char* text;
        const char* home;
        const char* folder;  // "" for none
    };
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/anna", "/home/anna/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/fotos\"\r\n", "/home/anna", "/srv/fotos"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"$HOME/Fotos/\"\n", "/home/anna",
         "/home/anna/Fotos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/anna", ""},  // turned off
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/anna", ""},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "", ""},        // no home to put in
        {"XDG_PICTURES_DIR=\"Bilder\"\n", "/home/anna", ""},    // neither form
        {"XDG_PICTURES_DIR=$HOME/Bilder\n", "/home/anna", ""},  // unquoted
        {"XDG_PICTURES_DIR=\"\n", "/home/anna", ""},
        {"# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/anna", ""},
        {"", "/home/anna", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(picturesFolderFromUserDirs(c.text, c.home), std::filesystem::path(c.folder));
    }
}

}  // namespace
}  // namespace vork
