/*
 * Streams 16-bit mono samples into a WAV file whose length is unknown until the end. open() writes
 * a header for zero samples to hold its place, append() adds blocks behind it, and finish() seeks
 * back to overwrite the header with the real count. The destructor calls finish() too, so an open
 * file is completed even without an explicit call.
 */
#include "host/headless/wav_writer.h"

#include <cerrno>
#include <cstring>

#include "host/file_paths.h"
#include "host/host.h"

namespace vork {

namespace {

constexpr uint32_t kHeaderBytes = 44;
// The RIFF size fields are 32 bits: beyond this many samples (about 13.5
// hours) the file cannot describe itself, so the writer stops there.
constexpr uint64_t kMaxSamples = (0xFFFFFFFFull - kHeaderBytes) / 2;

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    put16(p, static_cast<uint16_t>(v));
    put16(p + 2, static_cast<uint16_t>(v >> 16));
}

// The RIFF size leaves out the first 8 bytes of the file, hence 36 and not 44: 1000 samples give
// 2000 data bytes and a RIFF size of 2036. At kMaxSamples both sizes still fit in 32 bits.
void makeHeader(uint8_t* h, uint64_t samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples * 2);
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    put32(h + 16, 16);  // PCM format block
    put16(h + 20, 1);   // PCM
    put16(h + 22, 1);   // mono
    put32(h + 24, kAudioRate);
    put32(h + 28, kAudioRate * 2);  // bytes a second
    put16(h + 32, 2);               // bytes a frame
    put16(h + 34, 16);              // bits a sample
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() { finish(); }

bool WavWriter::open(const std::string& path, std::string& error) {
    // An earlier file must be completed before file_ is overwritten, or its handle and final sizes
    // would be lost.
    finish();
    file_ = openFile(pathFromUtf8(path), "wb");
    if (file_ == nullptr) {
        error = "cannot write the audio file " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    samples_ = 0;
    failed_ = false;
    uint8_t header[kHeaderBytes];
    makeHeader(header, 0);
    if (std::fwrite(header, 1, kHeaderBytes, file_) != kHeaderBytes) {
        error = "cannot write the audio file " + path + ": " + std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void WavWriter::fail(const std::string& what) {
    if (!failed_) std::fprintf(stderr, "vork: %s\n", what.c_str());
    failed_ = true;
}

void WavWriter::append(const int16_t* samples, size_t count) {
    if (file_ == nullptr || failed_) return;
    // The call that crosses the limit still writes the part that fits; the next one with samples
    // finds no room and reports it.
    if (samples_ + count > kMaxSamples) {
        count = static_cast<size_t>(kMaxSamples - samples_);
        if (count == 0) {
            fail("the audio file " + path_ + " is full: the rest of the run is left out");
            return;
        }
    }
    uint8_t bytes[2 * 4096];
    while (count > 0) {
        const size_t n = count < 4096 ? count : 4096;
        for (size_t i = 0; i < n; ++i) put16(bytes + 2 * i, static_cast<uint16_t>(samples[i]));
        if (std::fwrite(bytes, 2, n, file_) != n) {
            fail("cannot write the audio file " + path_ + ": " + std::strerror(errno));
            return;
        }
        // Counted only once the whole block is accepted, so the final header never includes a
        // block that failed.
        samples_ += n;
        samples += n;
        count -= n;
    }
}

void WavWriter::finish() {
    if (file_ == nullptr) return;
    uint8_t header[kHeaderBytes];
    makeHeader(header, samples_);
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header, 1, kHeaderBytes, file_) != kHeaderBytes)
        fail("cannot finish the audio file " + path_ + ": " + std::strerror(errno));
    // fclose writes out what is still buffered, so a full disk may show up only here.
    if (std::fclose(file_) != 0)
        fail("cannot finish the audio file " + path_ + ": " + std::strerror(errno));
    file_ = nullptr;
}

}  // namespace vork
