// Time of a headless run in whole clock units, chosen so that a BIOS tick
// (65536 / 1193182 s), a millisecond (a poll), 1/70 s (a paced pass) and the
// times written in a script all land on whole units. Nothing is ever rounded
// on the way, so a run never drifts however long it lasts.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace vork {

// 65536 / 1193182 s reduces to 32768 / 596591 s; 596591 shares no factor
// with 7000 (2^3 5^3 7), so 596591 * 7000 units a second divides all three.
constexpr uint64_t kClockUnitsPerSecond = 596591ull * 7000ull;
constexpr uint64_t kClockUnitsPerTick = 32768ull * 7000ull;
constexpr uint64_t kClockUnitsPerMs = kClockUnitsPerSecond / 1000;
constexpr uint64_t kClockUnitsPerPass = kClockUnitsPerSecond / kPassesPerSecond;

static_assert(kClockUnitsPerSecond % 1000 == 0);
static_assert(kClockUnitsPerSecond % kPassesPerSecond == 0);
static_assert(kClockUnitsPerTick * kTimerHertz == kTimerCountsPerTick * kClockUnitsPerSecond);

// Whole ticks elapsed at a clock time.
constexpr uint32_t ticksAt(uint64_t units) {
    return static_cast<uint32_t>(units / kClockUnitsPerTick);
}

// The clock time at which tick t begins.
constexpr uint64_t tickStart(uint32_t t) { return static_cast<uint64_t>(t) * kClockUnitsPerTick; }

// How many audio samples have gone by completely at a clock time: sample n
// covers n / 44100 s up to (n + 1) / 44100 s.
constexpr uint64_t samplesElapsed(uint64_t units) {
    return static_cast<uint64_t>(static_cast<unsigned __int128>(units) * kAudioRate /
                                 kClockUnitsPerSecond);
}

}  // namespace vork
