// The replay file: a header that says what the session was played with, then
// every answer the host gave the game, in the order the game asked, in
// blocks that each carry a sum, and at the end a digest of how the session
// ended. The layout is described in docs/replay-format.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vork {

constexpr char kReplayMagic[] = "VORKREPLAY";  // 10 bytes, no terminator in the file
constexpr int kReplayMagicSize = 10;
constexpr uint8_t kReplayFormatVersion = 3;
constexpr int kReplayPictures = 6;

// The longest strings a header may hold; a longer one is damage.
constexpr uint32_t kReplayMaxVersion = 64;
constexpr uint32_t kReplayMaxWord = 256;
constexpr uint32_t kReplayMaxHostName = 16;

// What one block of records may hold: its bytes, and what playing it may
// cost (calls, repeats counted, and sound samples), so that the cost of a
// file is bounded by its length. The writer ends a block before either is
// reached; a call that alone makes more sound, or delivers more key bytes
// than a group may hold, cannot be recorded.
constexpr uint32_t kMaxBlockBytes = 1u << 20;
constexpr uint32_t kMaxGroupsPerBlock = 1u << 12;
constexpr uint64_t kMaxSamplesPerBlock = 1u << 22;
constexpr uint32_t kMaxKeysPerGroup = 1u << 16;

// One picture file as the session loaded it: its size, and the CRC-32 of
// the bytes the game can read of it.
struct PictureSum {
    bool present = false;
    uint64_t size = 0;
    uint32_t crc32 = 0;
    bool operator==(const PictureSum&) const = default;
};

struct ReplayHeader {
    std::string programVersion;
    std::string commandWord;
    std::string recordedOn;  // "headless", "window" or "browser"
    uint32_t maxTicks = 0;   // the headless run's end, 0 in a window
    std::array<PictureSum, kReplayPictures> pictures{};
};

// How the recorded session ended, after the end mark: the CRC-32 of every
// sound sample it made (16-bit, low byte first) and of its last picture
// (page 0, then the palette, as closeVideo found them; 0 when none).
struct ReplayDigest {
    uint32_t sound = 0;
    uint32_t picture = 0;
    bool operator==(const ReplayDigest&) const = default;
};
constexpr int kReplayDigestBytes = 8;

// A record is one byte, kind in the top three bits and a small value in the
// low five; a small value of 31 means the value follows as an unsigned LEB128
// number (at most five bytes, below 2^32).
enum class RecordKind : uint8_t {
    Ticks = 0,   // ticks() answered the last answer + value
    Wait = 1,    // waitForTick(last ticks answer + value) returned
    Pass = 2,    // pass() returned; value * 256 samples of sound were made in it
    Poll = 3,    // poll() returned; likewise
    Keys = 4,    // value key bytes follow, delivered in the call that ends this group
    Audio = 5,   // sound samples made in this group's call: small * 256, or a LEB128 count
    Repeat = 6,  // (value >> 4) more groups, each the one (value & 15) + 1 back
    Other = 7,   // the small value is one of OtherRecord
};

enum class OtherRecord : uint8_t {
    OpenVideoFailed = 0,
    OpenVideoOpened = 1,
    CloseVideo = 2,
    AttachScreen = 3,
    KeyHandlerOff = 4,
    KeyHandlerOn = 5,
    AudioSilent = 6,  // startAudio: no device plays the stream
    AudioDevice = 7,
    JoystickSame = 8,     // joystick() answered what it answered last time
    JoystickReading = 9,  // then a flags byte (bit 0 attached, bits 1-2 buttons), X and Y
    QuitInWait = 10,      // waitForTick(last + LEB128 value) ended by the window closing
    QuitInPass = 11,
    QuitInPoll = 12,
    End = 13,  // the program ended; the digest follows, then nothing
    // 14 to 30: sound samples made in this group's call, the count of the
    // last Audio record with a number (or of this kind) plus (code - 22).
    AudioNearFirst = 14,
    AudioNearLast = 30,
};
constexpr int kAudioNearZero = 22;

constexpr uint8_t kSmallMax = 30;
constexpr uint8_t kSmallFollows = 31;
constexpr uint32_t kAudioUnit = 256;
constexpr uint32_t kMaxKeysPerRecord = 4096;
// A Repeat copies groups from the last 16 played: its value holds the
// distance back (minus one) in the low four bits and the count above.
constexpr uint32_t kRepeatPeriodBits = 4;
constexpr uint32_t kRepeatPeriods = 1u << kRepeatPeriodBits;
constexpr uint32_t kMaxRepeats = 0xFFFFFFFFu >> kRepeatPeriodBits;

constexpr uint8_t recordByte(RecordKind kind, uint8_t small) {
    return static_cast<uint8_t>((static_cast<uint8_t>(kind) << 5) | small);
}

// Signed numbers (the stick's axes) as zig-zag unsigned ones.
constexpr uint32_t zigzag(int32_t v) {
    return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
}
constexpr int32_t unzigzag(uint32_t u) {
    return static_cast<int32_t>(u >> 1) ^ -static_cast<int32_t>(u & 1);
}

// The bytes of a header, for the writer, its CRC-32 not included.
std::string encodeReplayHeader(const ReplayHeader& header);

// The CRC-32 (the zip and PNG one) of a byte range; `crc` carries on from
// the range before.
uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc = 0);

void appendUint32(std::string& out, uint32_t v);  // low byte first
uint32_t readUint32(const uint8_t* p);

// The digest's sums of a picture and of sound samples.
uint32_t pictureSum(const uint8_t* page0, const uint8_t* palette);
uint32_t soundSum(const int16_t* samples, size_t count, uint32_t crc);

}  // namespace vork
