#include "app/replay_setup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "display/picture_files.h"
#include "host/dos_files.h"
#include "host/exit_codes.h"
#include "host/file_paths.h"
#include "host/replay/replaying_host.h"

namespace vork {

// The splash is opened by its full name, the others by the bare one.
const std::array<std::string, kReplayPictures> kPictureNames = {
    std::string(kGameFolder) + kSplashPicture,
    kSpriteSheetPicture,
    kInfoPictureA,
    kTitlePicture,
    kRoundOverPicture,
    kInfoPictureB,
};

namespace {

// Far past any recording: an hour takes a few hundred kilobytes.
constexpr std::streamoff kMaxReplayBytes = 256ll * 1024 * 1024;

PictureSum sumOfFile(const std::string& dosName) {
    PictureSum sum;
    const auto path = resolveDosName(dosName);
    if (!path) return sum;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return sum;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return sum;
    sum.present = true;
    sum.size = static_cast<uint32_t>(bytes.size());
    sum.crc32 = crc32Of(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return sum;
}

}  // namespace

std::array<PictureSum, kReplayPictures> currentPictureSums() {
    std::array<PictureSum, kReplayPictures> sums{};
    for (size_t i = 0; i < sums.size(); ++i) sums[i] = sumOfFile(kPictureNames[i]);
    return sums;
}

ReplayHeader makeReplayHeader(const std::string& version, const std::string& commandWord,
                              const std::string& recordedOn, uint32_t maxTicks) {
    ReplayHeader header;
    header.programVersion = version;
    header.commandWord = commandWord;
    header.recordedOn = recordedOn;
    header.maxTicks = maxTicks;
    header.pictures = currentPictureSums();
    return header;
}

bool loadReplay(const std::string& path, ReplayReader& reader, std::string& error) {
    std::ifstream in(pathFromUtf8(path), std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read the replay file " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxReplayBytes) {
        error = path + ": not a replay file (too large)";
        return false;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read the replay file " + path;
        return false;
    }
    std::string what;
    if (!reader.open(std::move(bytes), what) || !reader.check(what)) {
        error = path + ": " + what;
        return false;
    }
    return true;
}

std::string picturesThatDiffer(const ReplayHeader& header) {
    const auto now = currentPictureSums();
    std::string differ;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] == header.pictures[i]) continue;
        if (!differ.empty()) differ += ", ";
        differ += kPictureNames[i];
        differ += header.pictures[i].present ? (now[i].present ? " differs" : " is missing here")
                                             : " was missing";
    }
    return differ;
}

int prepareReplay(const std::string& path, const std::string& version, ReplayReader& reader,
                  GameSetup& setup, std::string& error, std::string& warning) {
    if (!loadReplay(path, reader, error)) return kCannotStartExit;
    const std::string differ = picturesThatDiffer(reader.header());
    if (!differ.empty()) {
        error = "the replay " + path + " was recorded with other pictures: " + differ;
        return kReplayOutOfStepExit;
    }
    if (reader.header().programVersion != version)
        warning = "the replay was recorded by version " + reader.header().programVersion +
                  ", this is " + version;
    setup.commandWord = reader.header().commandWord;
    return 0;
}

}  // namespace vork
