#include "app/replay_setup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "display/pcx_file.h"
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

// Adds `count` bytes of the file from `at` to the sum, a piece at a time.
bool sumPart(std::ifstream& in, uint64_t at, uint64_t count, uint32_t& crc) {
    static char piece[64 * 1024];
    in.seekg(static_cast<std::streamoff>(at));
    while (count > 0 && in) {
        const auto n = static_cast<std::streamsize>(std::min<uint64_t>(count, sizeof piece));
        in.read(piece, n);
        if (in.gcount() != n) return false;
        crc = crc32Of(reinterpret_cast<const uint8_t*>(piece), static_cast<size_t>(n), crc);
        count -= static_cast<uint64_t>(n);
    }
    return static_cast<bool>(in);
}

// The picture as the game can read it: only the bytes it can make use of
// are summed (a long file's tail, which the game never reads, costs
// nothing), and nothing but a file is opened, as the game opens nothing
// else.
PictureSum sumOfFile(const std::string& dosName) {
    PictureSum sum;
    const auto path = resolveDosName(dosName);
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error)) return sum;
    const uint64_t size = std::filesystem::file_size(*path, error);
    if (error) return sum;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return sum;
    uint8_t header[128] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const PcxReach reach = pcxReach(header, static_cast<size_t>(in.gcount()));
    in.clear();
    uint32_t crc = 0;
    if (!sumPart(in, 0, std::min(size, reach.front), crc)) return sum;
    constexpr uint64_t kTrailer = 769;
    if (reach.trailer && size >= kTrailer && !sumPart(in, size - kTrailer, kTrailer, crc))
        return sum;
    sum.present = true;
    sum.size = size;
    sum.crc32 = crc;
    return sum;
}

}  // namespace

// The sums stand in the order of kPictureNames. Recordings are compared index by index, so
// changing that order would make older ones mismatch.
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

// The file is read as it plays, a block at a time; the check before the
// game starts reads it through once the same way.
bool loadReplay(const std::string& path, ReplayReader& reader, std::string& error) {
    auto in = std::make_unique<std::ifstream>(pathFromUtf8(path), std::ios::binary);
    if (!*in) {
        error = "cannot read the replay file " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string what;
    if (!reader.open(std::move(in), what) || !reader.check(what)) {
        error = path + ": " + what;
        return false;
    }
    return true;
}

uint32_t replayTickLimit(const ReplayHeader& header) {
    return header.maxTicks != 0 ? header.maxTicks : 0xFFFFFFFFu;
}

std::string picturesThatDiffer(const ReplayHeader& header) {
    const auto now = currentPictureSums();
    std::string differ;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] == header.pictures[i]) continue;
        if (!differ.empty()) differ += ", ";
        differ += kPictureNames[i];
        // The wording depends on which side has the picture: both gives "differs", only the
        // recording "is missing here", and one absent from the recording "was missing".
        differ += header.pictures[i].present ? (now[i].present ? " differs" : " is missing here")
                                             : " was missing";
    }
    return differ;
}

namespace {

// One name for a file whether it exists yet or not: the file itself when it
// does (through links), else the path made absolute and plain. A device
// (/dev/null) takes any number of writers without harm.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error))
        return std::filesystem::equivalent(a, b, error) && !error &&
               !std::filesystem::is_character_file(a, error);
    const std::filesystem::path ca = std::filesystem::weakly_canonical(a, error);
    if (error) return false;
    const std::filesystem::path cb = std::filesystem::weakly_canonical(b, error);
    return !error && ca == cb;
}

}  // namespace

std::string optionsNamingOneFile(const std::vector<std::pair<std::string, std::string>>& files) {
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].second.empty()) continue;
        for (size_t j = i + 1; j < files.size(); ++j) {
            if (files[j].second.empty()) continue;
            if (sameFile(pathFromUtf8(files[i].second), pathFromUtf8(files[j].second)))
                return files[i].first + " and " + files[j].first + " name the same file " +
                       files[j].second;
        }
    }
    return "";
}

bool saidUnreachedSnapshots(const std::vector<uint32_t>& ticks, uint32_t endedAt) {
    std::string list;
    for (const uint32_t t : ticks) list += (list.empty() ? "" : ",") + std::to_string(t);
    if (list.empty()) return false;
    std::fprintf(stderr, "vork: the replay ended at tick %u: no picture for --snap-at %s\n",
                 endedAt, list.c_str());
    return true;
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
