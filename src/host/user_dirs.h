// The desktop's named folders as its user-dirs.dirs file gives them (set up
// in the user's language: "$HOME/Bilder" for the pictures).
#pragma once

#include <filesystem>
#include <string>

namespace vork {

// The pictures folder the file's text names (its XDG_PICTURES_DIR="$HOME/..."
// or "/..." line), with $HOME put in; empty when the text names none, or
// names one under $HOME and `home` is empty.
std::filesystem::path picturesFolderFromUserDirs(const std::string& text,
                                                 const std::filesystem::path& home);

}  // namespace vork
