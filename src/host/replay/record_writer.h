// Writes a replay file as the session goes: records gather into the group of
// the game's current call; a group that repeats one of the last few is
// counted instead of written; whole groups reach the file, as a block with
// its sum, at least every 200 ms, so a killed process leaves a file that
// replays up to where it stopped.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "host/host.h"
#include "host/replay/record_queue.h"
#include "host/replay/replay_format.h"

namespace vork {

class RecordWriter {
public:
    RecordWriter() = default;
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Creates the file and writes the header. On failure `error` says why.
    bool open(const std::string& path, const ReplayHeader& header, std::string& error);
    bool isOpen() const { return open_; }

    // What happens inside a call, before its end.
    void keyByte(uint8_t b);
    void samples(uint64_t count);

    // The ends of the game's calls; each closes a group.
    void ticks(uint32_t answer);
    void waitEnded(uint32_t tick, bool quit);
    void passEnded(bool quit);
    void pollEnded(bool quit);
    void joystick(const JoystickReading& reading);
    void other(OtherRecord what);

    // Writes the end mark with the digest of how the session ended, and
    // closes the file. True when every byte reached it.
    bool finish(const ReplayDigest& digest = {});
    bool failed() const { return failed_ || queue_.failed(); }
    const std::string& path() const { return path_; }

private:
    void record(RecordKind kind, uint32_t value);
    void pendingKeysOut();
    uint32_t soundOut(bool inCall);
    void endGroup();
    void repeatsOut();
    void flush();
    void lost(const std::string& why);

    RecordQueue queue_;  // the file, written off the game thread
    bool open_ = false;
    std::string path_;
    bool failed_ = false;

    std::string out_;                  // whole groups not yet in the file
    std::string group_;                // the group of the call under way
    std::deque<std::string> history_;  // the last groups, as a reader plays them
    uint32_t period_ = 0;              // the run under way repeats groups this far back
    uint32_t repeats_ = 0;             // groups in that run so far
    std::string keys_;                 // key bytes of the call under way
    uint64_t samples_ = 0;             // sound samples made in the call under way
    uint64_t groupSamples_ = 0;        // those of the group being ended

    // What the block under way holds, within what a block may.
    uint32_t blockGroups_ = 0;
    uint64_t blockSamples_ = 0;
    uint32_t chainSum_ = 0;  // the sum of the header, then of the last block

    uint32_t lastTicks_ = 0;
    uint64_t lastCount_ = 0;  // of the last Audio record with a count
    JoystickReading lastStick_{};
    std::chrono::steady_clock::time_point lastFlush_{};
};

}  // namespace vork
