// The game's pictures that are not where it looks for them, and the words
// that tell a player so (the window program shows them before it plays on,
// as the game does, with black where a picture is missing).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vork {

struct MissingPicture {
    std::string name;              // the file's name, vork_vol.00N
    std::filesystem::path folder;  // where the game looked for it
};

// Looks each picture up by the DOS name the game opens it by (set the DOS
// directories first).
std::vector<MissingPicture> missingPictures();

// Which pictures are missing and where they were looked for, as a few
// lines for a message box; empty when none is missing.
std::string missingPicturesText(const std::vector<MissingPicture>& missing);

}  // namespace vork
