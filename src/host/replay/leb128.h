// Unsigned LEB128 numbers below 2^32: seven bits a byte, low bits first, the
// top bit set on every byte but the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vork {

inline void appendLeb128(std::string& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Reads one number at data[pos]; false when the bytes run out first, or the
// number needs more than five bytes or is 2^32 or more.
inline bool readLeb128(const uint8_t* data, size_t size, size_t& pos, uint32_t& v) {
    uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
        if (pos >= size) return false;
        const uint8_t b = data[pos++];
        value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            if (value > 0xFFFFFFFFull) return false;
            v = static_cast<uint32_t>(value);
            return true;
        }
    }
    return false;
}

// The same for the one number that may pass 32 bits, a picture's size: at
// most ten bytes.
inline void appendLeb128Wide(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

inline bool readLeb128Wide(const uint8_t* data, size_t size, size_t& pos, uint64_t& v) {
    uint64_t value = 0;
    for (int i = 0; i < 10; ++i) {
        if (pos >= size) return false;
        const uint8_t b = data[pos++];
        if (i == 9 && b > 1) return false;  // past 64 bits
        value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            v = value;
            return true;
        }
    }
    return false;
}

}  // namespace vork
