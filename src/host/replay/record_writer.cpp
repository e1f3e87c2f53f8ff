#include "host/replay/record_writer.h"

#include <algorithm>
#include <cstdio>

#include "host/replay/leb128.h"

namespace vork {

namespace {

// Checked only when a group ends; no timer runs, so an idle writer keeps what it has.
constexpr auto kFlushEvery = std::chrono::milliseconds(200);
constexpr size_t kFlushBytes = 64 * 1024;

}  // namespace

RecordWriter::~RecordWriter() { finish(); }

bool RecordWriter::open(const std::string& path, const ReplayHeader& header, std::string& error) {
    if (!queue_.open(path, error)) return false;
    open_ = true;
    path_ = path;
    std::string bytes = encodeReplayHeader(header);
    chainSum_ = crc32Of(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    appendUint32(bytes, chainSum_);
    queue_.write(std::move(bytes));
    return true;
}

// Values up to kSmallMax share the byte with the kind; larger ones put kSmallFollows there and
// follow as LEB128.
void RecordWriter::record(RecordKind kind, uint32_t value) {
    if (value <= kSmallMax) {
        group_.push_back(static_cast<char>(recordByte(kind, static_cast<uint8_t>(value))));
    } else {
        group_.push_back(static_cast<char>(recordByte(kind, kSmallFollows)));
        appendLeb128(group_, value);
    }
}

void RecordWriter::keyByte(uint8_t b) { keys_.push_back(static_cast<char>(b)); }

void RecordWriter::samples(uint64_t count) { samples_ += count; }

// Keys and sound of the call come first in its group; a pass or poll carries
// whole 256-sample blocks in its own byte, the rest goes in an Audio record.
void RecordWriter::pendingKeysOut() {
    if (keys_.size() > kMaxKeysPerGroup) {
        lost("more than " + std::to_string(kMaxKeysPerGroup) + " key bytes in one call");
        keys_.resize(kMaxKeysPerGroup);
    }
    for (size_t at = 0; at < keys_.size(); at += kMaxKeysPerRecord) {
        const size_t n = std::min<size_t>(kMaxKeysPerRecord, keys_.size() - at);
        record(RecordKind::Keys, static_cast<uint32_t>(n));
        group_.append(keys_, at, n);
    }
    keys_.clear();
}

// A group that is the one `period` back in the history (as it stands
// while the run is played) continues the run; otherwise the run ends and the
// nearest earlier copy of the group, if any, starts a new one.
void RecordWriter::endGroup() {
    if (groupSamples_ > kMaxSamplesPerBlock) {
        lost("more sound in one call than a recording holds");
        groupSamples_ = 0;
    }
    // A block holds at most so many calls and samples: the group starts a
    // new one when it would go past either.
    if (blockGroups_ == kMaxGroupsPerBlock || blockSamples_ + groupSamples_ > kMaxSamplesPerBlock) {
        repeatsOut();
        flush();
    }
    ++blockGroups_;
    blockSamples_ += groupSamples_;
    groupSamples_ = 0;
    auto back = [this](uint32_t k) -> const std::string& { return history_[history_.size() - k]; };
    if (period_ != 0 && group_ == back(period_) && repeats_ < kMaxRepeats) {
        ++repeats_;
    } else {
        repeatsOut();
        for (uint32_t k = 1; k <= history_.size(); ++k) {
            if (group_ == back(k)) {
                period_ = k;
                repeats_ = 1;
                break;
            }
        }
        if (period_ == 0) out_ += group_;
    }
    history_.push_back(group_);
    if (history_.size() > kRepeatPeriods) history_.pop_front();
    group_.clear();
    const auto now = std::chrono::steady_clock::now();
    if (out_.size() >= kFlushBytes || now - lastFlush_ >= kFlushEvery) {
        repeatsOut();
        flush();
        lastFlush_ = now;
    }
}

void RecordWriter::repeatsOut() {
    if (period_ == 0) return;
    // record() appends to group_, which may hold the group that just ended the run, so that one is
    // set aside while the Repeat record is built.
    std::string saved;
    saved.swap(group_);
    record(RecordKind::Repeat, (repeats_ << kRepeatPeriodBits) | (period_ - 1));
    out_ += group_;
    group_.swap(saved);
    period_ = 0;
    repeats_ = 0;
}

// Whole groups go out as one block: its length, its records, its sum.
void RecordWriter::flush() {
    blockGroups_ = 0;
    blockSamples_ = 0;
    if (!open_ || out_.empty()) return;
    std::string block;
    appendLeb128(block, static_cast<uint32_t>(out_.size()));
    block += out_;
    chainSum_ = crc32Of(reinterpret_cast<const uint8_t*>(out_.data()), out_.size(), chainSum_);
    appendUint32(block, chainSum_);
    out_.clear();
    if (!failed_) queue_.write(std::move(block));
}

void RecordWriter::lost(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    std::fprintf(stderr, "vork: cannot write the replay file %s: %s\n", path_.c_str(), why.c_str());
}

void RecordWriter::ticks(uint32_t answer) {
    pendingKeysOut();
    record(RecordKind::Ticks, answer - lastTicks_);
    // Only this call moves the base; waitEnded() measures its tick from the same answer but leaves
    // it alone.
    lastTicks_ = answer;
    endGroup();
}

// The sound made in the call: whole 256-sample blocks (up to 30) go in the
// call's own byte when `inCall` allows it, else an Audio record comes first.
uint32_t RecordWriter::soundOut(bool inCall) {
    pendingKeysOut();
    uint64_t s = samples_;
    samples_ = 0;
    groupSamples_ = s;
    if (s % kAudioUnit == 0 && s / kAudioUnit <= kSmallMax) {
        const auto blocks = static_cast<uint8_t>(s / kAudioUnit);
        if (inCall) return blocks;
        if (blocks > 0) group_.push_back(static_cast<char>(recordByte(RecordKind::Audio, blocks)));
        return 0;
    }
    // A headless wait makes about as many samples as the one before.
    const int64_t near = static_cast<int64_t>(s) - static_cast<int64_t>(lastCount_);
    if (near >= static_cast<int>(OtherRecord::AudioNearFirst) - kAudioNearZero &&
        near <= static_cast<int>(OtherRecord::AudioNearLast) - kAudioNearZero) {
        record(RecordKind::Other, static_cast<uint32_t>(kAudioNearZero + near));
        lastCount_ = s;
        return 0;
    }
    while (s > 0) {
        const uint64_t n = std::min<uint64_t>(s, 0xFFFFFFFFull);
        group_.push_back(static_cast<char>(recordByte(RecordKind::Audio, kSmallFollows)));
        appendLeb128(group_, static_cast<uint32_t>(n));
        lastCount_ = n;
        s -= n;
    }
    return 0;
}

void RecordWriter::waitEnded(uint32_t tick, bool quit) {
    soundOut(false);
    if (quit) {
        record(RecordKind::Other, static_cast<uint32_t>(OtherRecord::QuitInWait));
        appendLeb128(group_, tick - lastTicks_);
    } else {
        record(RecordKind::Wait, tick - lastTicks_);
    }
    endGroup();
}

void RecordWriter::passEnded(bool quit) {
    // A quit record has no room for a block count, so its sound must go out as a separate record
    // first.
    const uint32_t blocks = soundOut(!quit);
    if (quit)
        record(RecordKind::Other, static_cast<uint32_t>(OtherRecord::QuitInPass));
    else
        record(RecordKind::Pass, blocks);
    endGroup();
}

void RecordWriter::pollEnded(bool quit) {
    const uint32_t blocks = soundOut(!quit);
    if (quit)
        record(RecordKind::Other, static_cast<uint32_t>(OtherRecord::QuitInPoll));
    else
        record(RecordKind::Poll, blocks);
    endGroup();
}

void RecordWriter::joystick(const JoystickReading& r) {
    pendingKeysOut();
    const JoystickReading& shown = r;
    if (shown.attached == lastStick_.attached && shown.axisX == lastStick_.axisX &&
        shown.axisY == lastStick_.axisY && shown.buttons == lastStick_.buttons) {
        record(RecordKind::Other, static_cast<uint32_t>(OtherRecord::JoystickSame));
    } else {
        record(RecordKind::Other, static_cast<uint32_t>(OtherRecord::JoystickReading));
        // Bit 0 is attached, bits 1 and 2 the buttons: attached with only the second button down
        // gives 1 | 4 = 5.
        group_.push_back(static_cast<char>((shown.attached ? 1 : 0) | ((shown.buttons & 3) << 1)));
        appendLeb128(group_, zigzag(shown.axisX));
        appendLeb128(group_, zigzag(shown.axisY));
        lastStick_ = shown;
    }
    endGroup();
}

// The speaker's stream may run in openVideo, closeVideo and startAudio too
// (the device is opened or closed meanwhile): their sound is in their group.
void RecordWriter::other(OtherRecord what) {
    soundOut(false);
    record(RecordKind::Other, static_cast<uint32_t>(what));
    endGroup();
}

bool RecordWriter::finish(const ReplayDigest& digest) {
    if (!open_) return !failed();
    pendingKeysOut();
    record(RecordKind::Other, static_cast<uint32_t>(OtherRecord::End));
    appendUint32(group_, digest.sound);
    appendUint32(group_, digest.picture);
    endGroup();
    repeatsOut();
    flush();
    open_ = false;
    return queue_.finish() && !failed_;
}

}  // namespace vork
