// What the entry points need for recording and replaying: the header of a
// new recording, and a replay file read, checked and held against the
// pictures of this data directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

// The headless run's end for replaying a recording: where a headless
// session was stopped, or, for a window or the page, none (the recording's
// own end ends it).
uint32_t replayTickLimit(const ReplayHeader& header);

// Empty when the recording's pictures are the ones here, else which differ.
std::string picturesThatDiffer(const ReplayHeader& header);

// The files a run reads and writes (an option's name and its file, empty
// when not given): empty when no two are the same file, else which two, as
// "--replay and --audio-out name the same file F". The files are compared,
// not their spellings: links and other paths to one file are the same.
std::string optionsNamingOneFile(const std::vector<std::pair<std::string, std::string>>& files);

// Says on standard error which of the --snap-at ticks the replay never
// reached; true when there were any (a lost output).
bool saidUnreachedSnapshots(const std::vector<uint32_t>& ticks, uint32_t endedAt);

// Everything before a replay can play (the window's, the page's, headless):
// the file read and checked, its pictures held against these, and the
// command word it was recorded with put into `setup`. Returns 0, or the exit
// code with `error` saying why (kCannotStartExit: unreadable or damaged,
// kReplayOutOfStepExit: other pictures).
// A recording made by another version plays, with `warning` set.
int prepareReplay(const std::string& path, const std::string& version, ReplayReader& reader,
                  GameSetup& setup, std::string& error, std::string& warning);

}  // namespace vork
