// Reading the speaker's WAV file that a headless run writes.
#pragma once

#include <filesystem>
#include <string>

#include "wave_analysis.h"

namespace vork::test {

struct WavFile {
    bool ok = false;
    std::string problem;  // why it is not ok
    int channels = 0;
    int rate = 0;
    int bits = 0;
    Samples samples;
};

// Reads a RIFF WAVE file of 16-bit PCM; any other shape is reported, not read.
WavFile readWav(const std::filesystem::path& path);

}  // namespace vork::test
