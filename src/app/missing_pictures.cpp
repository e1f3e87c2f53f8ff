/*
 * Checks each name in kPictureNames with the lookup the DOS file layer offers, and words the
 * failures for the player. The folder is worked out separately from the DOS directories, because a
 * failed lookup yields no path to show. Those directories must therefore be set before
 * missingPictures runs, while the text is built from its list.
 */
#include "app/missing_pictures.h"

#include <string_view>

#include "app/replay_setup.h"
#include "host/dos_files.h"
#include "host/file_paths.h"

namespace vork {

namespace {

// The folder a DOS name's file lies in: C:\VORK for a bare name, under the
// folder standing for drive C: for one with a drive and folders.
std::filesystem::path folderOf(std::string_view dosName) {
    const DosDirectories& dirs = dosDirectories();
    const size_t slash = dosName.rfind('\\');
    if (slash == std::string_view::npos) return dirs.current;
    // For C:\VORK\X.PCX, `rest` starts as C:\VORK and loses its drive to become \VORK; the empty
    // part before the backslash is skipped, giving driveC/VORK. A file in the drive's root leaves
    // `rest` empty and gives driveC itself.
    std::filesystem::path folder = dirs.driveC;
    std::string_view rest = dosName.substr(0, slash);
    if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
    while (!rest.empty()) {
        const size_t next = rest.find('\\');
        const std::string_view part = rest.substr(0, next);
        if (!part.empty()) folder /= pathFromUtf8(std::string(part));
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
    }
    return folder;
}

std::string shownFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // An empty path means the current directory, so it is spelled "." to be shown as a full path.
    std::filesystem::path shown = std::filesystem::absolute(folder.empty() ? "." : folder, ec);
    if (ec) shown = folder;
    return utf8Name(shown.lexically_normal().make_preferred());
}

}  // namespace

std::vector<MissingPicture> missingPictures() {
    std::vector<MissingPicture> missing;
    for (const std::string& dosName : kPictureNames) {
        if (resolveDosName(dosName)) continue;
        const size_t slash = dosName.rfind('\\');
        missing.push_back(MissingPicture{
            slash == std::string::npos ? dosName : dosName.substr(slash + 1), folderOf(dosName)});
    }
    return missing;
}

std::string missingPicturesText(const std::vector<MissingPicture>& missing) {
    if (missing.empty()) return std::string();
    std::string text = "These pictures of the game are missing:\n";
    // One line for each folder (the splash's is usually the others' too),
    // its pictures in the order the game opens them.
    std::vector<std::string> folders;
    // Folders are compared as shown, so two spellings of one folder, one relative and one
    // absolute, can share a line.
    for (const MissingPicture& picture : missing) folders.push_back(shownFolder(picture.folder));
    std::vector<bool> said(missing.size(), false);
    for (size_t i = 0; i < missing.size(); ++i) {
        if (said[i]) continue;
        std::string names;
        for (size_t j = i; j < missing.size(); ++j) {
            // With folders A, B, A, the first pass names pictures 1 and 3 and marks both, so the
            // outer loop goes on to 2 and then skips 3.
            if (said[j] || folders[j] != folders[i]) continue;
            said[j] = true;
            names += (names.empty() ? "" : ", ") + missing[j].name;
        }
        text += "\n" + names + ", looked for in " + folders[i];
    }
    text +=
        "\n\nThe game plays on without them, black where they would show. Unpack the whole "
        "zip and keep the six pictures (vork_vol.000 to vork_vol.005) in the folder vork, "
        "beside vork.exe.";
    return text;
}

}  // namespace vork
