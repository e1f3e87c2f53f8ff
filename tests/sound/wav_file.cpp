/*
 * Loads a whole WAV file into memory, checks its outer header and walks its chunks until the
 * samples turn up. Each refusal returns at once with a reason in problem and ok still false, so
 * callers test ok first. The format chunk has to come before the data chunk, because its fields
 * decide whether the samples can be read.
 */
#include "wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace vork::test {

namespace {

uint32_t le32(const unsigned char* p) {
    // The top byte is widened first: as a plain int, a value of 128 or more shifted by 24 would
    // not fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

WavFile readWav(const std::filesystem::path& path) {
    WavFile wav;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no bytes and is refused here too. The 12-byte minimum
    // also keeps size() - 8 below from wrapping.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        wav.problem = "not a RIFF WAVE file";
        return wav;
    }
    if (le32(bytes.data() + 4) != bytes.size() - 8) {
        wav.problem = "the RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        uint32_t size = le32(chunk + 4);
        if (at + 8 + size > bytes.size()) {
            wav.problem = "a chunk runs past the end";
            return wav;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (le16(chunk + 8) != 1) {
                wav.problem = "not PCM";
                return wav;
            }
            wav.channels = le16(chunk + 10);
            wav.rate = static_cast<int>(le32(chunk + 12));
            wav.bits = le16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || wav.bits != 16) {
                wav.problem = "data before a 16-bit format";
                return wav;
            }
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(le16(chunk + 8 + 2 * i));
            wav.ok = true;
            return wav;
        }
        // An odd-sized chunk is followed by a pad byte that its size leaves out: size 5 advances
        // by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    wav.problem = "no data chunk";
    return wav;
}

}  // namespace vork::test
