// The speaker's stream as both Windows outputs hand it to the system:
// 16-bit mono PCM at the game's rate.
#pragma once

// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <mmreg.h>
// clang-format on

#include "host/host.h"

namespace vork::windows {

inline WAVEFORMATEX speakerFormat() {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kAudioRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kAudioRate * 2;
    return format;
}

}  // namespace vork::windows
