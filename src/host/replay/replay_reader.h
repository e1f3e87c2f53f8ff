// Reads a replay file as it plays: its header, then its records one call at
// a time, a block at a time, the repeated groups played out again. Every
// byte is checked and every block's sum too; a damaged or hostile file gives
// an error with the position of the fault, and what a block may cost is
// bounded, so no file costs more than its length allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/replay/replay_format.h"

namespace vork {

// One answer the game was given: the end of one of its calls, with what
// came with it (key bytes, sound samples).
struct ReplayCall {
    enum class Kind {
        Ticks,
        Wait,
        Pass,
        Poll,
        OpenVideo,
        CloseVideo,
        AttachScreen,
        SetKeyHandler,
        StartAudio,
        Joystick,
        End
    };
    Kind kind = Kind::End;
    uint32_t tick = 0;        // Ticks: the answer; Wait: the tick waited for
    bool flag = false;        // OpenVideo, StartAudio: the answer; SetKeyHandler: on
    bool quit = false;        // Wait, Pass, Poll: ended by the window closing
    JoystickReading stick{};  // Joystick
    ReplayDigest digest{};    // End: how the recorded session ended
    std::vector<uint8_t> keys;
    uint64_t samples = 0;
    uint64_t position = 0;  // where its record (or the Repeat that copied it) begins
};

const char* callName(ReplayCall::Kind kind);

class ReplayReader {
public:
    // Reads from `in`, which must be able to go back to the start of the
    // records: check() reads them all once, the replay again. False, with
    // `error` saying where and what, when the header is damaged.
    bool open(std::unique_ptr<std::istream> in, std::string& error);
    // The same for a file held in memory.
    bool open(const std::vector<uint8_t>& bytes, std::string& error);
    const ReplayHeader& header() const { return header_; }

    // The next call. False at the end of the records (`error` empty) or at
    // damage (`error` says where and what).
    bool next(ReplayCall& call, std::string& error);

    // Reads every record once, as a replay would: false with `error` at the
    // first fault. The reader is back at the first record afterwards.
    bool check(std::string& error);

    // After the records ran out: true when the file ends inside a block (a
    // recording cut short), which then begins at cutAt(). The whole groups
    // of that block are given before the end, unchecked: a cut recording
    // plays to its last whole group.
    bool cut() const { return cut_; }
    uint64_t cutAt() const { return cutAt_; }

    // Where the first block begins, after the header and its sum.
    uint64_t recordsStart() const { return recordsStart_; }

private:
    // The records of one group or block, and where they are in the file.
    struct Cursor {
        const uint8_t* bytes;
        size_t end;
        size_t pos;
        uint64_t offset;  // of bytes[0] in the file; for a copy, of its Repeat
        bool copy;
        uint64_t at() const { return copy ? offset : offset + pos; }
    };
    enum class Step { More, Call, Repeat, Fault };

    bool nextCall(ReplayCall& call, std::string& error);
    bool rewind(std::string& error);
    bool loadBlock(std::string& error);
    bool decodeGroup(Cursor& c, ReplayCall& call, uint32_t& repeats, bool& isRepeat,
                     std::string& error);
    Step decodeNumber(Cursor& c, uint8_t small, uint32_t& value, std::string& error);
    Step decodeKeys(Cursor& c, uint32_t value, ReplayCall& call, std::string& error);
    Step decodeAudio(uint8_t small, uint32_t value, ReplayCall& call);
    Step decodeAudioNear(Cursor& c, uint8_t small, ReplayCall& call, std::string& error);
    Step decodeOther(Cursor& c, uint8_t small, ReplayCall& call, std::string& error);
    Step decodeJoystick(Cursor& c, ReplayCall& call, std::string& error);
    Step decodeEnd(Cursor& c, ReplayCall& call, std::string& error);
    bool groupPlayed(const ReplayCall& call, uint64_t at, std::string& error);
    bool fault(uint64_t pos, const std::string& what, std::string& error) const;

    std::unique_ptr<std::istream> in_;
    ReplayHeader header_;
    uint64_t recordsStart_ = 0;
    uint32_t headerSum_ = 0;

    // The block being played, where it is, and what it has cost so far.
    std::vector<uint8_t> block_;
    size_t blockPos_ = 0;
    uint64_t blockOffset_ = 0;
    uint64_t nextBlock_ = 0;
    uint32_t chainSum_ = 0;  // the last block's sum, which the next one carries on
    uint32_t blockGroups_ = 0;
    uint64_t blockSamples_ = 0;
    bool cut_ = false;
    bool unchecked_ = false;  // the block is the cut one: its sum is not there
    uint64_t cutAt_ = 0;

    // The state of play through the records.
    std::deque<std::string> history_;  // the last groups played, their bytes
    uint32_t period_ = 0;              // the repeat under way: how far back
    uint64_t repeatsLeft_ = 0;
    uint64_t repeatAt_ = 0;  // where that repeat is in the file
    bool ended_ = false;
    uint32_t lastTicks_ = 0;
    uint64_t lastCount_ = 0;  // of the last Audio record with a count
    JoystickReading lastStick_{};
};

}  // namespace vork
