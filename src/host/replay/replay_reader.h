// Reads a replay file: its header, then its records one call at a time, the
// repeated groups played out again. Every byte is checked; a damaged,
// truncated or hostile file gives an error with the position of the fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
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
    std::vector<uint8_t> keys;
    uint64_t samples = 0;
    size_t position = 0;  // where its record begins in the file
};

const char* callName(ReplayCall::Kind kind);

class ReplayReader {
public:
    // Takes the whole file. False, with `error` saying where and what, when
    // the header is damaged.
    bool open(std::vector<uint8_t> bytes, std::string& error);
    const ReplayHeader& header() const { return header_; }

    // The next call. False at the end of the records (`error` empty) or at
    // damage (`error` says where and what).
    bool next(ReplayCall& call, std::string& error);

    // Reads every record once without playing the repeats out: false with
    // `error` at the first fault. The reader is rewound afterwards.
    bool check(std::string& error);

private:
    bool decode(size_t& pos, size_t end, ReplayCall& call, bool& isRepeat, uint32_t& repeats,
                std::string& error);
    bool fault(size_t pos, const std::string& what, std::string& error) const;
    void played(size_t start, size_t end);
    bool repeatOf(uint32_t value, size_t start, size_t played, uint32_t& period, uint32_t& count,
                  std::string& error) const;

    std::vector<uint8_t> bytes_;
    ReplayHeader header_;
    size_t recordsStart_ = 0;

    // The state of play through the records.
    size_t pos_ = 0;
    std::deque<std::pair<size_t, size_t>> history_;  // the last groups played, in the file
    uint32_t period_ = 0;                            // the repeat under way: how far back
    uint64_t repeatsLeft_ = 0;
    bool ended_ = false;
    bool checking_ = false;
    uint32_t lastTicks_ = 0;
    uint64_t lastCount_ = 0;  // of the last Audio record with a count
    JoystickReading lastStick_{};
};

}  // namespace vork
