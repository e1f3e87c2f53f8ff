// The speaker's output of a headless run as a WAV file: 16-bit mono PCM at
// 44100 Hz. The RIFF sizes are written when the file is finished.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vork {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates the file with a header for no samples yet.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // Appends samples. A write failure is reported once on standard error and
    // the rest of the run's samples are dropped.
    void append(const int16_t* samples, size_t count);
    // Writes the final sizes into the header and closes the file.
    void finish();

    uint64_t sampleCount() const { return samples_; }
    // True once a write failed or the file grew full: it is not whole.
    bool failed() const { return failed_; }

private:
    void fail(const std::string& what);

    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t samples_ = 0;
    bool failed_ = false;
};

}  // namespace vork
