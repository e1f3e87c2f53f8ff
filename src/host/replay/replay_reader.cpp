/*
 * Turns the bytes of a replay file back into the calls the game made, one for each successful
 * next(). open() reads the header and leaves pos_ at the first record; check() then walks the
 * records once for damage and rewinds, and next() plays them. Both use decode(), which carries the
 * last tick, sound count and stick reading from group to group, so groups must be decoded in file
 * order. A repeat is played by decoding the bytes of an earlier group again, found through the
 * byte ranges in history_.
 */
#include "host/replay/replay_reader.h"

#include <algorithm>
#include <cstring>

#include "host/replay/leb128.h"

namespace vork {

// A value without a case falls out of the switch and gives "?".
const char* callName(ReplayCall::Kind kind) {
    switch (kind) {
        case ReplayCall::Kind::Ticks:
            return "ticks()";
        case ReplayCall::Kind::Wait:
            return "waitForTick()";
        case ReplayCall::Kind::Pass:
            return "pass()";
        case ReplayCall::Kind::Poll:
            return "poll()";
        case ReplayCall::Kind::OpenVideo:
            return "openVideo()";
        case ReplayCall::Kind::CloseVideo:
            return "closeVideo()";
        case ReplayCall::Kind::AttachScreen:
            return "attachScreen()";
        case ReplayCall::Kind::SetKeyHandler:
            return "setKeyHandler()";
        case ReplayCall::Kind::StartAudio:
            return "startAudio()";
        case ReplayCall::Kind::Joystick:
            return "joystick()";
        case ReplayCall::Kind::End:
            return "the end of the program";
    }
    return "?";
}

// The result is false in every case, so a caller can report damage and leave with a single return.
// The position counts bytes from the start of the file.
bool ReplayReader::fault(size_t pos, const std::string& what, std::string& error) const {
    error = "damaged at byte " + std::to_string(pos) + ": " + what;
    return false;
}

namespace {

bool readString(const std::vector<uint8_t>& b, size_t& pos, uint32_t max, std::string& out) {
    uint32_t n = 0;
    // The length is checked against what is left after it, so assign() stays inside the buffer. On
    // failure pos may already have moved past the length, which is why open() keeps the field's
    // start in `at` for its message.
    if (!readLeb128(b.data(), b.size(), pos, n) || n > max || b.size() - pos < n) return false;
    out.assign(reinterpret_cast<const char*>(b.data() + pos), n);
    pos += n;
    return true;
}

}  // namespace

// Keeps the bytes for the reader's whole use, since pos_ and history_ are offsets into them.
// Records are not looked at here, only the header.
bool ReplayReader::open(std::vector<uint8_t> bytes, std::string& error) {
    bytes_ = std::move(bytes);
    header_ = ReplayHeader{};
    const std::vector<uint8_t>& b = bytes_;
    // The size test comes first: it covers the magic and the version byte, so the comparison and
    // the version read below cannot run past the end.
    if (b.size() < kReplayMagicSize + 1 ||
        std::memcmp(b.data(), kReplayMagic, kReplayMagicSize) != 0)
        return fault(0, "not a replay file", error);
    if (b[kReplayMagicSize] != kReplayFormatVersion)
        return fault(kReplayMagicSize,
                     "format version " + std::to_string(b[kReplayMagicSize]) +
                         ", this program reads version " + std::to_string(kReplayFormatVersion),
                     error);
    size_t pos = kReplayMagicSize + 1;
    size_t at = pos;
    if (!readString(b, pos, kReplayMaxVersion, header_.programVersion))
        return fault(at, "a bad program version", error);
    at = pos;
    if (!readString(b, pos, kReplayMaxWord, header_.commandWord))
        return fault(at, "a bad command word", error);
    at = pos;
    if (!readString(b, pos, kReplayMaxHostName, header_.recordedOn))
        return fault(at, "a bad host name", error);
    at = pos;
    if (!readLeb128(b.data(), b.size(), pos, header_.maxTicks))
        return fault(at, "a bad tick limit", error);
    for (PictureSum& p : header_.pictures) {
        at = pos;
        // The presence byte must be exactly 0 or 1, and an absent picture has nothing after it.
        if (pos >= b.size() || b[pos] > 1) return fault(at, "a bad picture entry", error);
        p.present = b[pos++] == 1;
        if (!p.present) continue;
        if (!readLeb128(b.data(), b.size(), pos, p.size) || b.size() - pos < 4)
            return fault(at, "a bad picture entry", error);
        // Lowest byte first, as encodeReplayHeader writes it. The casts come before the shifts
        // because a plain byte would widen to a signed int, and a high byte of 128 or more shifted
        // by 24 would reach its sign bit.
        p.crc32 = static_cast<uint32_t>(b[pos]) | static_cast<uint32_t>(b[pos + 1]) << 8 |
                  static_cast<uint32_t>(b[pos + 2]) << 16 | static_cast<uint32_t>(b[pos + 3]) << 24;
        pos += 4;
    }
    // check() comes back to this place when it is done.
    recordsStart_ = pos;
    pos_ = pos;
    history_.clear();
    return true;
}

// One group: key bytes and sound, then the call they came in; or a repeat.
bool ReplayReader::decode(size_t& pos, size_t end, ReplayCall& call, bool& isRepeat,
                          uint32_t& repeats, std::string& error) {
    // Cleared first because the key bytes and samples below are added to what the call already
    // holds.
    call = ReplayCall{};
    isRepeat = false;
    bool before = false;  // key bytes or sound already in this group
    const uint8_t* b = bytes_.data();
    // Key and sound records go round the loop again; a record that ends a call, or a repeat,
    // returns. So a group is some number of the former and one of the latter.
    for (;;) {
        // `end` is the end of the file for a new group and the end of the old group for a repeated
        // one. Keys or sound with no call after them end up here.
        if (pos >= end) return fault(pos, "the file ends inside a record", error);
        const size_t at = pos;
        // Overwritten by each record, so it ends as the place of the record that closed the group.
        // For a repeated group that is the place of the original bytes.
        call.position = at;
        const uint8_t op = b[pos++];
        const auto kind = static_cast<RecordKind>(op >> 5);
        const uint8_t small = op & 0x1F;
        uint32_t value = small;
        // For Other the low five bits are a code and not a number, so no LEB128 is read here. As
        // an example, byte 0x25 is kind 1, Wait, with the value 5, and 0x3F is a Wait whose value
        // follows.
        if (small == kSmallFollows && kind != RecordKind::Other && !readLeb128(b, end, pos, value))
            return fault(at, "a record's number is cut short or too large", error);
        switch (kind) {
            case RecordKind::Ticks:
                // A difference is stored instead of the tick itself, so a repeated group moves the
                // clock on again: from 100, a group of +2 repeated twice more answers 102, 104 and
                // 106.
                lastTicks_ += value;
                call.kind = ReplayCall::Kind::Ticks;
                call.tick = lastTicks_;
                return true;
            case RecordKind::Wait:
                call.kind = ReplayCall::Kind::Wait;
                // Relative to the last ticks() answer, which a wait leaves unchanged.
                call.tick = lastTicks_ + value;
                return true;
            case RecordKind::Pass:
            case RecordKind::Poll:
                call.kind =
                    kind == RecordKind::Pass ? ReplayCall::Kind::Pass : ReplayCall::Kind::Poll;
                // Added to the sound records earlier in the group. Byte 0x42 alone is a pass with
                // 2 * 256 = 512 samples.
                call.samples += static_cast<uint64_t>(value) * kAudioUnit;
                return true;
            case RecordKind::Keys:
                if (value == 0 || value > kMaxKeysPerRecord)
                    return fault(at, "a key record of " + std::to_string(value) + " bytes", error);
                // Compared by subtraction, so that a large value cannot overflow a sum with pos.
                // Several key records in one group are joined in order.
                if (end - pos < value) return fault(at, "the file ends inside a record", error);
                call.keys.insert(call.keys.end(), b + pos, b + pos + value);
                pos += value;
                before = true;
                break;
            case RecordKind::Audio:
                // The form with a number also becomes the base for the AudioNear codes; the small
                // form leaves that base alone.
                if (small == kSmallFollows) {
                    call.samples += value;
                    lastCount_ = value;
                } else {
                    call.samples += static_cast<uint64_t>(small) * kAudioUnit;
                }
                before = true;
                break;
            case RecordKind::Repeat:
                // A repeat stands for whole groups, so keys or sound read just before it would
                // belong to no call.
                if (before) return fault(at, "a repeat inside a group", error);
                isRepeat = true;
                repeats = value;
                return true;
            case RecordKind::Other:
                switch (static_cast<OtherRecord>(small)) {
                    case OtherRecord::OpenVideoFailed:
                    case OtherRecord::OpenVideoOpened:
                        call.kind = ReplayCall::Kind::OpenVideo;
                        call.flag = small == static_cast<uint8_t>(OtherRecord::OpenVideoOpened);
                        return true;
                    case OtherRecord::CloseVideo:
                        call.kind = ReplayCall::Kind::CloseVideo;
                        return true;
                    case OtherRecord::AttachScreen:
                        call.kind = ReplayCall::Kind::AttachScreen;
                        return true;
                    case OtherRecord::KeyHandlerOff:
                    case OtherRecord::KeyHandlerOn:
                        call.kind = ReplayCall::Kind::SetKeyHandler;
                        call.flag = small == static_cast<uint8_t>(OtherRecord::KeyHandlerOn);
                        return true;
                    case OtherRecord::AudioSilent:
                    case OtherRecord::AudioDevice:
                        call.kind = ReplayCall::Kind::StartAudio;
                        call.flag = small == static_cast<uint8_t>(OtherRecord::AudioDevice);
                        return true;
                    case OtherRecord::JoystickSame:
                        call.kind = ReplayCall::Kind::Joystick;
                        // Uses the last full reading, or a default one when none has come yet.
                        call.stick = lastStick_;
                        return true;
                    case OtherRecord::JoystickReading: {
                        uint32_t x = 0;
                        uint32_t y = 0;
                        if (pos >= end) return fault(at, "the file ends inside a record", error);
                        const uint8_t flags = b[pos++];
                        // Three bits are in use, one for attached and two for the buttons; a
                        // higher bit set means damage.
                        if ((flags & ~7u) != 0)
                            return fault(at, "a joystick reading with unknown flags", error);
                        // Zig-zag numbers up to 0xFFFF are exactly the range of int16_t: 65535
                        // gives -32768, 65534 gives 32767 and 3 gives -2. The casts below
                        // therefore lose nothing.
                        if (!readLeb128(b, end, pos, x) || !readLeb128(b, end, pos, y) ||
                            x > 0xFFFF || y > 0xFFFF)
                            return fault(at, "a joystick reading cut short or out of range", error);
                        lastStick_.attached = (flags & 1) != 0;
                        lastStick_.buttons = static_cast<uint8_t>((flags >> 1) & 3);
                        lastStick_.axisX = static_cast<int16_t>(unzigzag(x));
                        lastStick_.axisY = static_cast<int16_t>(unzigzag(y));
                        call.kind = ReplayCall::Kind::Joystick;
                        call.stick = lastStick_;
                        return true;
                    }
                    case OtherRecord::QuitInWait:
                        // The low bits already hold the code, so the distance to the awaited tick
                        // follows as a number of its own, even when it is small.
                        if (!readLeb128(b, end, pos, value))
                            return fault(at, "a record's number is cut short or too large", error);
                        call.kind = ReplayCall::Kind::Wait;
                        call.tick = lastTicks_ + value;
                        call.quit = true;
                        return true;
                    case OtherRecord::QuitInPass:
                    case OtherRecord::QuitInPoll:
                        call.kind = small == static_cast<uint8_t>(OtherRecord::QuitInPass)
                                        ? ReplayCall::Kind::Pass
                                        : ReplayCall::Kind::Poll;
                        call.quit = true;
                        return true;
                    case OtherRecord::End:
                        call.kind = ReplayCall::Kind::End;
                        return true;
                    default:
                        if (small >= static_cast<uint8_t>(OtherRecord::AudioNearFirst) &&
                            small <= static_cast<uint8_t>(OtherRecord::AudioNearLast)) {
                            // Codes 14 to 30 mean -8 to +8 from the last count: after 735, code 23
                            // gives 736. Signed, so that a result below zero can be seen.
                            const int64_t count =
                                static_cast<int64_t>(lastCount_) + small - kAudioNearZero;
                            // The check does not play repeats out, so only play
                            // knows the true count.
                            if (count < 0 && !checking_)
                                return fault(at, "a sound count below nothing", error);
                            // The clamp matters only while checking. From a count of 4, code 30
                            // makes 12, and two repeats of it make 28 in play but are skipped by
                            // the check. Two groups of code 14 then give 20 and 12 in play, yet 4
                            // and -4 in the check.
                            lastCount_ = count < 0 ? 0 : static_cast<uint64_t>(count);
                            call.samples += lastCount_;
                            before = true;
                            // Goes on to the next record of the group. The break below leaves just
                            // the inner switch and so lands on the unknown-record fault.
                            continue;
                        }
                        break;
                }
                return fault(
                    at,
                    "an unknown record 0x" +
                        [op] {
                            const char* hex = "0123456789abcdef";
                            return std::string{hex[op >> 4], hex[op & 15]};
                        }(),
                    error);
        }
    }
}

// Remembers a group by its byte range and drops the oldest beyond 16, the furthest a repeat can
// reach. Repeat records themselves are not entered, so a range in here decodes to a real call.
void ReplayReader::played(size_t start, size_t end) {
    history_.push_back({start, end});
    if (history_.size() > kRepeatPeriods) history_.pop_front();
}

// A Repeat's value: how far back and how many; false (with `error`) when
// it is none or reaches back past what has been played.
bool ReplayReader::repeatOf(uint32_t value, size_t start, size_t played, uint32_t& period,
                            uint32_t& count, std::string& error) const {
    // The value 37, for example, is 2 * 16 + 5: two groups, each a copy of the one 6 back. The
    // count is of groups and not of rounds through the period.
    period = (value & (kRepeatPeriods - 1)) + 1;
    count = value >> kRepeatPeriodBits;
    if (count == 0) return fault(start, "a repeat of no times", error);
    // Keeps the index that next() takes into history_ from going below its start.
    if (period > played)
        return fault(start,
                     "a repeat of " + std::to_string(period) + " groups back after " +
                         std::to_string(played),
                     error);
    return true;
}

// False means either the end or damage. `error` is cleared on entry and stays empty at a plain
// end, so the caller can tell the two apart.
bool ReplayReader::next(ReplayCall& call, std::string& error) {
    error.clear();
    for (;;) {
        if (repeatsLeft_ > 0) {
            // The distance stays the same while played() adds each copy, so the run cycles: after
            // groups A and B, a period of 2 with a count of 4 plays A, B, A, B. The history does
            // not shrink during a run, so the period tested at its start still fits.
            const auto [from, to] = history_[history_.size() - period_];
            size_t pos = from;
            bool isRepeat = false;
            uint32_t n = 0;
            // Decoded afresh instead of kept as a finished call, because ticks and near sound
            // counts depend on what came just before.
            if (!decode(pos, to, call, isRepeat, n, error)) return false;
            played(from, to);
            --repeatsLeft_;
            return true;
        }
        if (ended_ || pos_ >= bytes_.size()) return false;
        const size_t start = pos_;
        bool isRepeat = false;
        uint32_t n = 0;
        if (!decode(pos_, bytes_.size(), call, isRepeat, n, error)) return false;
        if (isRepeat) {
            uint32_t count = 0;
            if (!repeatOf(n, start, history_.size(), period_, count, error)) return false;
            // The count is at least 1 here, so the next turn of the loop plays the first copy.
            repeatsLeft_ = count;
            continue;
        }
        played(start, pos_);
        // The end mark is handed out as a call of its own; the next() after it returns false.
        if (call.kind == ReplayCall::Kind::End) ended_ = true;
        return true;
    }
}

// Meant to run after open() and before the first next(): it starts from pos_ as it stands and
// finishes by rewinding to the first record. Repeats are tested but not played out, so the time
// taken follows the size of the file and not the counts in it, which can reach 268435455.
bool ReplayReader::check(std::string& error) {
    error.clear();
    checking_ = true;
    bool ok = true;
    size_t seen = 0;  // groups played so far, up to the 16 a repeat may reach
    for (;;) {
        if (ended_) {
            if (pos_ < bytes_.size()) ok = fault(pos_, "records after the end mark", error);
            break;
        }
        // A file that stops between groups without an end mark passes, as one from a killed
        // process may.
        if (pos_ >= bytes_.size()) break;
        const size_t start = pos_;
        ReplayCall call;
        bool isRepeat = false;
        uint32_t n = 0;
        if (!decode(pos_, bytes_.size(), call, isRepeat, n, error)) {
            ok = false;
            break;
        }
        if (isRepeat) {
            uint32_t period = 0;
            uint32_t count = 0;
            if (!repeatOf(n, start, seen, period, count, error)) {
                ok = false;
                break;
            }
            // Stands in for the size of history_, which is not filled here: 3 groups and a repeat
            // of 40 make 16, just as playing them would.
            seen = std::min<size_t>(kRepeatPeriods, seen + count);
            continue;
        }
        seen = std::min<size_t>(kRepeatPeriods, seen + 1);
        if (call.kind == ReplayCall::Kind::End) ended_ = true;
    }
    // Everything that decode() and next() carry along goes back to its starting value, whether or
    // not damage was found. Left as they were, the tick, sound and stick values would shift the
    // first calls played.
    pos_ = recordsStart_;
    history_.clear();
    period_ = 0;
    repeatsLeft_ = 0;
    ended_ = false;
    lastTicks_ = 0;
    lastCount_ = 0;
    lastStick_ = JoystickReading{};
    // From here a sound count below zero is a fault again, since next() plays the repeats and has
    // the true count.
    checking_ = false;
    return ok;
}

}  // namespace vork
