// What the entry points need for recording and replaying: the header of a
// new recording, and a replay file read, checked and held against the
// pictures of this data directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/replay/replay_format.h"
#include "host/replay/replay_reader.h"
#include "shell/program.h"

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

// Everything before a replay can play (the window's, the page's, headless):
// the file read and checked, its pictures held against these, and the
// command word it was recorded with put into `setup`. Returns 0, or the exit
// code with `error` saying why (kCannotStartExit: unreadable or damaged,
// kReplayOutOfStepExit: other pictures).
// A recording made by another version plays, with `warning` set.
int prepareReplay(const std::string& path, const std::string& version, ReplayReader& reader,
                  GameSetup& setup, std::string& error, std::string& warning);

}  // namespace vork
