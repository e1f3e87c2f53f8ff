/*
 * Reads a recorded session back as a sequence of calls with their answers. Opening parses the
 * header and checks its sum, then rewinds to the first record; after that each call to next yields
 * one call, decoded from the current block or, while a repeat is running, from the history of
 * recent groups. Decoding carries state from group to group (the last tick, sound count and stick
 * reading), so groups have to be decoded in file order. When next returns false with an empty
 * error, the records have ended or run out; a filled error means damage or a failed read position.
 */
#include "host/replay/replay_reader.h"

#include <cstring>
#include <sstream>

#include "host/replay/leb128.h"

namespace vork {

// The switch has no default, so a compiler that warns about unhandled enumerators will point here
// when a kind is added. The "?" answers a value outside the enumeration.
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

// The result is false in every case, so a bool method can return it directly; the decoders that
// return a Step ignore it and return Step::Fault themselves.
bool ReplayReader::fault(uint64_t pos, const std::string& what, std::string& error) const {
    error = "damaged at byte " + std::to_string(pos) + ": " + what;
    return false;
}

namespace {

// The longest header: the magic, the version, three strings, the tick
// limit, six pictures and the header's sum.
constexpr size_t kMaxHeaderBytes = kReplayMagicSize + 1 + 3 * 5 + kReplayMaxVersion +
                                   kReplayMaxWord + kReplayMaxHostName + 5 +
                                   kReplayPictures * (1 + 10 + 4) + 4;

// The length is held against the bytes left before anything is copied, so `out` is untouched on
// failure. `pos` may already have moved past the length by then, which is why the callers keep the
// field's start in `at` for their messages.
bool readString(const std::vector<uint8_t>& b, size_t& pos, uint32_t max, std::string& out) {
    uint32_t n = 0;
    if (!readLeb128(b.data(), b.size(), pos, n) || n > max || b.size() - pos < n) return false;
    out.assign(reinterpret_cast<const char*>(b.data() + pos), n);
    pos += n;
    return true;
}

std::string hexByte(uint8_t op) {
    const char* hex = "0123456789abcdef";
    return std::string{hex[op >> 4], hex[op & 15]};
}

}  // namespace

// The bytes are copied into the stream, so the vector need not outlive this call.
bool ReplayReader::open(const std::vector<uint8_t>& bytes, std::string& error) {
    return open(std::make_unique<std::istringstream>(
                    std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())),
                error);
}

bool ReplayReader::open(std::unique_ptr<std::istream> in, std::string& error) {
    in_ = std::move(in);
    header_ = ReplayHeader{};
    // The header has no length field, so as much as the longest one could take is read at once.
    // The buffer may therefore reach into the records, or come up short in a small file; rewind
    // later clears the stream's state and seeks to the right place.
    std::vector<uint8_t> b(kMaxHeaderBytes);
    in_->read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    b.resize(static_cast<size_t>(in_->gcount()));
    // The size test comes first: it covers both the comparison of the magic and the read of the
    // version byte below.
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
        // The flag must be exactly 0 or 1; any other value is refused rather than taken as
        // present.
        if (pos >= b.size() || b[pos] > 1) return fault(at, "a bad picture entry", error);
        p.present = b[pos++] == 1;
        if (!p.present) continue;
        if (!readLeb128Wide(b.data(), b.size(), pos, p.size) || b.size() - pos < 4)
            return fault(at, "a bad picture entry", error);
        p.crc32 = readUint32(b.data() + pos);
        pos += 4;
    }
    // The sum covers everything from the magic up to `pos`, a place known only once the fields are
    // parsed. The fields are thus read before they are verified, so each of them needs its own
    // bounds check above.
    if (b.size() - pos < 4 || readUint32(b.data() + pos) != crc32Of(b.data(), pos))
        return fault(pos, "the header's sum is wrong", error);
    // The header's sum also seeds the chain of block sums, which ties the blocks to this header:
    // the same blocks behind a different header sum would not match.
    headerSum_ = readUint32(b.data() + pos);
    recordsStart_ = pos + 4;
    return rewind(error);
}

bool ReplayReader::rewind(std::string& error) {
    // A read that hit the end of the file leaves the fail bit set, and seekg does nothing while it
    // is set, so the state is cleared first.
    in_->clear();
    in_->seekg(static_cast<std::streamoff>(recordsStart_));
    if (!*in_) {
        error = "cannot go back to the start of the records";
        return false;
    }
    block_.clear();
    blockPos_ = 0;
    blockOffset_ = nextBlock_ = recordsStart_;
    // The block sums are checked again on every pass, so the chain has to start over together with
    // the position. The decoding state below is reset for the same reason: a tick left from an
    // earlier pass would shift every answer of the next one.
    chainSum_ = headerSum_;
    blockGroups_ = 0;
    blockSamples_ = 0;
    cut_ = unchecked_ = false;
    cutAt_ = 0;
    history_.clear();
    period_ = 0;
    repeatsLeft_ = 0;
    ended_ = false;
    lastTicks_ = 0;
    lastCount_ = 0;
    lastStick_ = JoystickReading{};
    return true;
}

// The next block: its length, its records, and its sum, which carries on
// from the block before (a block moved or left out is found too). The
// file's end between blocks leaves block_ empty; inside one, it is a cut.
bool ReplayReader::loadBlock(std::string& error) {
    // Only the block's own budgets start over here. The history stays, so a repeat may reach back
    // to groups of an earlier block. No repeat can be pending at this point, because nextCall
    // plays those out before it asks for a block.
    block_.clear();
    blockPos_ = 0;
    blockGroups_ = 0;
    blockSamples_ = 0;
    const uint64_t start = nextBlock_;
    uint64_t value = 0;
    int lengthBytes = 0;
    // The length is an unsigned LEB128 number taken straight from the stream, low seven bits
    // first: the bytes 0x80 0x02 give 0 + (2 << 7) = 256.
    for (;;) {
        const int c = in_->get();
        if (c == std::char_traits<char>::eof()) {
            // Without a single length byte the file ended between blocks, which is no cut. After
            // at least one byte it is a cut, but there are no records to play, so unchecked_ stays
            // false.
            if (lengthBytes == 0) return true;
            cut_ = true;
            cutAt_ = start;
            return true;
        }
        value |= static_cast<uint64_t>(c & 0x7F) << (7 * lengthBytes);
        ++lengthBytes;
        if ((c & 0x80) == 0) break;
        if (lengthBytes == 5) return fault(start, "a block's length is too large", error);
    }
    // The range is checked before the buffer is sized, so a damaged length cannot ask for more
    // than kMaxBlockBytes and the four bytes of the sum.
    if (value == 0 || value > kMaxBlockBytes)
        return fault(start, "a block of " + std::to_string(value) + " bytes", error);
    const auto n = static_cast<size_t>(value);
    block_.resize(n + 4);
    in_->read(reinterpret_cast<char*>(block_.data()), static_cast<std::streamsize>(block_.size()));
    blockOffset_ = start + static_cast<uint64_t>(lengthBytes);
    const auto got = static_cast<size_t>(in_->gcount());
    if (got < block_.size()) {
        // A recording cut short (a full disk, a killed program): the whole
        // groups of its last block still play, unchecked, and the replay
        // then runs out, which is never a clean end.
        block_.resize(got < n ? got : n);
        cut_ = unchecked_ = true;
        cutAt_ = start;
        return true;
    }
    const uint32_t sum = crc32Of(block_.data(), n, chainSum_);
    if (readUint32(block_.data() + n) != sum) {
        // Emptied so that a later call cannot decode records that failed their sum.
        block_.clear();
        return fault(start, "the block's sum is wrong", error);
    }
    block_.resize(n);
    chainSum_ = sum;
    nextBlock_ = blockOffset_ + n + 4;
    return true;
}

// Values 0 to 30 sit in the record byte itself; 31 says that a LEB128 number follows. Step::More
// here only means that the number was read, and the caller still decides what the record does.
ReplayReader::Step ReplayReader::decodeNumber(Cursor& c, uint8_t small, uint32_t& value,
                                              std::string& error) {
    value = small;
    if (small != kSmallFollows) return Step::More;
    // The record byte is already consumed, so the record begins one byte back. A cursor over a
    // repeated group takes no such step, since its messages point at the repeat.
    const uint64_t at = c.at() - (c.copy ? 0 : 1);
    if (!readLeb128(c.bytes, c.end, c.pos, value)) {
        fault(at, "a record's number is cut short or too large", error);
        return Step::Fault;
    }
    return Step::More;
}

// The bytes are appended, so several key records in a group add up for the one call that ends it.
// Sixteen full records of 4096 reach the group's limit of 65536 exactly; one more byte is a fault.
ReplayReader::Step ReplayReader::decodeKeys(Cursor& c, uint32_t value, ReplayCall& call,
                                            std::string& error) {
    const uint64_t at = call.position;
    if (value == 0 || value > kMaxKeysPerRecord) {
        fault(at, "a key record of " + std::to_string(value) + " bytes", error);
        return Step::Fault;
    }
    if (c.end - c.pos < value) {
        fault(at, "a group runs past the end of its block", error);
        return Step::Fault;
    }
    if (call.keys.size() + value > kMaxKeysPerGroup) {
        fault(at, "a call with more than " + std::to_string(kMaxKeysPerGroup) + " key bytes",
              error);
        return Step::Fault;
    }
    call.keys.insert(call.keys.end(), c.bytes + c.pos, c.bytes + c.pos + value);
    c.pos += value;
    return Step::More;
}

// The short form counts in units of 256, so a small value of 3 adds 768 samples and leaves
// lastCount_ alone. Only the exact form becomes the base for later near counts, and a writer must
// follow the same rule or the counts drift apart.
ReplayReader::Step ReplayReader::decodeAudio(uint8_t small, uint32_t value, ReplayCall& call) {
    if (small == kSmallFollows) {
        call.samples += value;
        lastCount_ = value;
    } else {
        call.samples += static_cast<uint64_t>(small) * kAudioUnit;
    }
    return Step::More;
}

ReplayReader::Step ReplayReader::decodeAudioNear(Cursor& c, uint8_t small, ReplayCall& call,
                                                 std::string& error) {
    (void)c;
    // Codes 14 to 30 mean -8 to +8 around the last exact count: after 735, code 20 gives 733,
    // which is then the new base. The sum is signed so that a result below zero can be noticed
    // before it is stored.
    const int64_t count = static_cast<int64_t>(lastCount_) + small - kAudioNearZero;
    if (count < 0) {
        fault(call.position, "a sound count below nothing", error);
        return Step::Fault;
    }
    lastCount_ = static_cast<uint64_t>(count);
    call.samples += lastCount_;
    return Step::More;
}

ReplayReader::Step ReplayReader::decodeJoystick(Cursor& c, ReplayCall& call, std::string& error) {
    uint32_t x = 0;
    uint32_t y = 0;
    if (c.pos >= c.end) {
        fault(call.position, "a group runs past the end of its block", error);
        return Step::Fault;
    }
    const uint8_t flags = c.bytes[c.pos++];
    if ((flags & ~7u) != 0) {
        fault(call.position, "a joystick reading with unknown flags", error);
        return Step::Fault;
    }
    // Axes are zig-zag numbers, so 0xFFFF is the largest that fits 16 bits: 65534 becomes 32767
    // and 65535 becomes -32768.
    if (!readLeb128(c.bytes, c.end, c.pos, x) || !readLeb128(c.bytes, c.end, c.pos, y) ||
        x > 0xFFFF || y > 0xFFFF) {
        fault(call.position, "a joystick reading cut short or out of range", error);
        return Step::Fault;
    }
    // The remembered reading changes only after the whole record has passed its checks. With flags
    // of 5 the stick is attached and the buttons are 2.
    lastStick_.attached = (flags & 1) != 0;
    lastStick_.buttons = static_cast<uint8_t>((flags >> 1) & 3);
    lastStick_.axisX = static_cast<int16_t>(unzigzag(x));
    lastStick_.axisY = static_cast<int16_t>(unzigzag(y));
    call.kind = ReplayCall::Kind::Joystick;
    call.stick = lastStick_;
    return Step::Call;
}

// Only the digest is read here, the sound sum before the picture sum. That nothing may follow it
// is checked in nextCall, which can see the rest of the block and of the file.
ReplayReader::Step ReplayReader::decodeEnd(Cursor& c, ReplayCall& call, std::string& error) {
    if (c.end - c.pos < static_cast<size_t>(kReplayDigestBytes)) {
        fault(call.position, "the end mark's digest is cut short", error);
        return Step::Fault;
    }
    call.kind = ReplayCall::Kind::End;
    call.digest.sound = readUint32(c.bytes + c.pos);
    call.digest.picture = readUint32(c.bytes + c.pos + 4);
    c.pos += kReplayDigestBytes;
    return Step::Call;
}

ReplayReader::Step ReplayReader::decodeOther(Cursor& c, uint8_t small, ReplayCall& call,
                                             std::string& error) {
    using K = ReplayCall::Kind;
    auto answer = [&call](K kind, bool flag = false) {
        call.kind = kind;
        call.flag = flag;
        return Step::Call;
    };
    switch (static_cast<OtherRecord>(small)) {
        case OtherRecord::OpenVideoFailed:
        case OtherRecord::OpenVideoOpened:
            return answer(K::OpenVideo,
                          small == static_cast<uint8_t>(OtherRecord::OpenVideoOpened));
        case OtherRecord::CloseVideo:
            return answer(K::CloseVideo);
        case OtherRecord::AttachScreen:
            return answer(K::AttachScreen);
        case OtherRecord::KeyHandlerOff:
        case OtherRecord::KeyHandlerOn:
            return answer(K::SetKeyHandler,
                          small == static_cast<uint8_t>(OtherRecord::KeyHandlerOn));
        case OtherRecord::AudioSilent:
        case OtherRecord::AudioDevice:
            return answer(K::StartAudio, small == static_cast<uint8_t>(OtherRecord::AudioDevice));
        case OtherRecord::JoystickSame:
            // Before the first full reading this is the default one that rewind put there.
            call.stick = lastStick_;
            return answer(K::Joystick);
        case OtherRecord::JoystickReading:
            return decodeJoystick(c, call, error);
        case OtherRecord::QuitInWait: {
            uint32_t value = 0;
            if (!readLeb128(c.bytes, c.end, c.pos, value)) {
                fault(call.position, "a record's number is cut short or too large", error);
                return Step::Fault;
            }
            // The awaited tick is counted from the last ticks answer but does not replace it, just
            // as for an ordinary wait.
            call.tick = lastTicks_ + value;
            call.quit = true;
            return answer(K::Wait);
        }
        case OtherRecord::QuitInPass:
        case OtherRecord::QuitInPoll:
            call.quit = true;
            return answer(small == static_cast<uint8_t>(OtherRecord::QuitInPass) ? K::Pass
                                                                                 : K::Poll);
        case OtherRecord::End:
            return decodeEnd(c, call, error);
        default:
            // The near counts take up a range of codes, so they are caught here and not by a case
            // each. Code 31 lies outside it and is refused as unknown.
            if (small >= static_cast<uint8_t>(OtherRecord::AudioNearFirst) &&
                small <= static_cast<uint8_t>(OtherRecord::AudioNearLast))
                return decodeAudioNear(c, small, call, error);
            fault(call.position,
                  "an unknown record 0x" + hexByte(recordByte(RecordKind::Other, small)), error);
            return Step::Fault;
    }
}

// One group: key bytes and sound, then the call they came in; or a repeat.
bool ReplayReader::decodeGroup(Cursor& c, ReplayCall& call, uint32_t& repeats, bool& isRepeat,
                               std::string& error) {
    // Clears the keys and sound of the call before, which would otherwise add to this one.
    call = ReplayCall{};
    isRepeat = false;
    bool before = false;  // key bytes or sound already in this group
    for (;;) {
        if (c.pos >= c.end) return fault(c.at(), "a group runs past the end of its block", error);
        // Set anew for each record, so in the finished call it is the place of the record that
        // made the call, not of the keys or sound in front of it.
        call.position = c.at();
        const uint8_t op = c.bytes[c.pos++];
        const auto kind = static_cast<RecordKind>(op >> 5);
        const uint8_t small = op & 0x1F;
        uint32_t value = small;
        // For the Other kind the small bits are a code, so no number is read after them here; the
        // records that need one read it themselves.
        if (kind != RecordKind::Other && decodeNumber(c, small, value, error) == Step::Fault)
            return false;
        Step step = Step::Fault;
        switch (kind) {
            case RecordKind::Ticks:
                // Only this record moves the base. After an answer of 100, a value of 3 answers
                // 103; a wait of 2 then waits for 105, and the next ticks record still counts from
                // 103.
                lastTicks_ += value;
                call.kind = ReplayCall::Kind::Ticks;
                call.tick = lastTicks_;
                step = Step::Call;
                break;
            case RecordKind::Wait:
                call.kind = ReplayCall::Kind::Wait;
                call.tick = lastTicks_ + value;
                step = Step::Call;
                break;
            case RecordKind::Pass:
            case RecordKind::Poll:
                call.kind =
                    kind == RecordKind::Pass ? ReplayCall::Kind::Pass : ReplayCall::Kind::Poll;
                call.samples += static_cast<uint64_t>(value) * kAudioUnit;
                step = Step::Call;
                break;
            case RecordKind::Keys:
                step = decodeKeys(c, value, call, error);
                break;
            case RecordKind::Audio:
                step = decodeAudio(small, value, call);
                break;
            case RecordKind::Repeat:
                // A repeat makes no call of its own, so keys or sound gathered before it would
                // have nothing to be delivered in.
                if (before) return fault(call.position, "a repeat inside a group", error);
                repeats = value;
                step = Step::Repeat;
                break;
            case RecordKind::Other:
                step = decodeOther(c, small, call, error);
                break;
        }
        switch (step) {
            case Step::Fault:
                return false;
            case Step::Repeat:
                isRepeat = true;
                return true;
            case Step::Call:
                return true;
            case Step::More:
                before = true;
                break;
        }
    }
}

// What a group played costs its block.
bool ReplayReader::groupPlayed(const ReplayCall& call, uint64_t at, std::string& error) {
    // Repeated groups are charged here as well, so a short repeat record cannot buy unlimited
    // sound. The check comes after decoding, so `call` is already filled when it fails.
    blockSamples_ += call.samples;
    if (blockSamples_ > kMaxSamplesPerBlock)
        return fault(
            at, "a block with more than " + std::to_string(kMaxSamplesPerBlock) + " sound samples",
            error);
    return true;
}

bool ReplayReader::next(ReplayCall& call, std::string& error) {
    if (nextCall(call, error)) return true;
    // In the cut block, what does not read is where the cut is.
    if (unchecked_) {
        error.clear();
        ended_ = true;
    }
    return false;
}

bool ReplayReader::nextCall(ReplayCall& call, std::string& error) {
    error.clear();
    for (;;) {
        // Pending repeats come before anything else is read, since they stand in the file ahead of
        // the next group of the block.
        if (repeatsLeft_ > 0) {
            // Each group played is added to the history, so the same distance back moves on by
            // itself: after A, B, C, a repeat of 3 groups 2 back plays B, C, B.
            const std::string group = history_[history_.size() - period_];
            Cursor c{reinterpret_cast<const uint8_t*>(group.data()), group.size(), 0, repeatAt_,
                     true};
            bool isRepeat = false;
            uint32_t n = 0;
            // The group's bytes are decoded afresh, so its relative values keep counting: a ticks
            // record of 1 repeated three times after 100 answers 101, 102 and 103.
            if (!decodeGroup(c, call, n, isRepeat, error)) return false;
            if (isRepeat || call.kind == ReplayCall::Kind::End)
                return fault(repeatAt_, "a repeat of a repeat or of the end", error);
            history_.push_back(group);
            if (history_.size() > kRepeatPeriods) history_.pop_front();
            --repeatsLeft_;
            return groupPlayed(call, repeatAt_, error);
        }
        if (ended_) return false;
        if (blockPos_ >= block_.size()) {
            if (!loadBlock(error)) return false;
            if (block_.empty()) return false;  // the end of the file, or a cut
        }
        const size_t start = blockPos_;
        Cursor c{block_.data(), block_.size(), blockPos_, blockOffset_, false};
        bool isRepeat = false;
        uint32_t n = 0;
        if (!decodeGroup(c, call, n, isRepeat, error)) return false;
        // Moved only once the group has been read in full, so a fault leaves the position at the
        // group's start.
        blockPos_ = c.pos;
        const uint64_t at = blockOffset_ + start;
        if (isRepeat) {
            // The low four bits hold the distance minus one and the rest the count: 0x35 means 3
            // groups, each 6 back.
            period_ = (n & (kRepeatPeriods - 1)) + 1;
            const uint32_t count = n >> kRepeatPeriodBits;
            if (count == 0) return fault(at, "a repeat of no times", error);
            if (period_ > history_.size())
                return fault(at,
                             "a repeat of " + std::to_string(period_) + " groups back after " +
                                 std::to_string(history_.size()),
                             error);
            // blockGroups_ never exceeds the limit, so the subtraction cannot wrap. All the
            // repeats are charged at once, before the first is played: after 4000 groups a repeat
            // of 96 is accepted and one of 97 is not.
            if (count > kMaxGroupsPerBlock - blockGroups_)
                return fault(
                    at, "a block of more than " + std::to_string(kMaxGroupsPerBlock) + " calls",
                    error);
            blockGroups_ += count;
            repeatsLeft_ = count;
            // The copies have no place of their own in the file, so faults in them are reported at
            // the repeat record.
            repeatAt_ = at;
            continue;
        }
        if (blockGroups_ >= kMaxGroupsPerBlock)
            return fault(
                at, "a block of more than " + std::to_string(kMaxGroupsPerBlock) + " calls", error);
        ++blockGroups_;
        // The raw bytes are kept, not the decoded call, because a repeat has to be decoded against
        // the state of its own moment. Repeat records never get here, so the history holds only
        // groups that make a call.
        history_.emplace_back(reinterpret_cast<const char*>(block_.data() + start), c.pos - start);
        if (history_.size() > kRepeatPeriods) history_.pop_front();
        if (call.kind == ReplayCall::Kind::End) {
            // Set before the test for leftovers, which looks both at the rest of this block and,
            // through peek, at the file behind it.
            ended_ = true;
            if (blockPos_ < block_.size() || in_->peek() != std::char_traits<char>::eof())
                return fault(blockOffset_ + blockPos_, "records after the end mark", error);
        }
        return groupPlayed(call, at, error);
    }
}

// Decodes the whole session once and then rewinds, so any position reached before is lost and
// playing starts from the first record. True means that no damage was reported; a recording that
// was cut short passes too, because its end leaves the error empty.
bool ReplayReader::check(std::string& error) {
    error.clear();
    ReplayCall call;
    while (next(call, error)) {
    }
    const bool ok = error.empty();
    std::string rewound;
    // A failed rewind is reported only if the pass found nothing, so that it does not hide the
    // first fault.
    if (!rewind(rewound) && ok) {
        error = rewound;
        return false;
    }
    return ok;
}

}  // namespace vork
