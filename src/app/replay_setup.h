// What the entry points need for recording and replaying: the header of a
// new recording, and a replay file read, checked and held against the
// pictures of this data directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/replay/replay_format.h"
#include "host/replay/replay_reader.h"

namespace vork {

// The six pictures the game loads, by their DOS names.
extern const std::array<std::string, kReplayPictures> kPictureNames;

// The pictures as they are now in the DOS directories (set them first).
std::array<PictureSum, kReplayPictures> currentPictureSums();

ReplayHeader makeReplayHeader(const std::string& version, const std::string& commandWord,
                              const std::string& recordedOn, uint32_t maxTicks);

// Reads and checks a whole replay file. On failure `error` names the file
// and what is wrong (with the byte where the damage is).
bool loadReplay(const std::string& path, ReplayReader& reader, std::string& error);

// Empty when the recording's pictures are the ones here, else which differ.
std::string picturesThatDiffer(const ReplayHeader& header);

}  // namespace vork
