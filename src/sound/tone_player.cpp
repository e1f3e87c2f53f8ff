#include "sound/tone_player.h"

#include <algorithm>
#include <atomic>

#include "host/host.h"
#include "sound/square_wave.h"

namespace vork {

namespace {

// The playing state shared by the game thread and the audio stream, in one
// word: bit 0 is "playing", the bits above count requests, so the stream can
// tell a new list from the one it is already playing. Only playTones sets the
// bit (from idle); the stream and stopTones clear it with a compare-exchange,
// so neither can undo the other's change.
std::atomic<uint32_t> playState{0};
constexpr uint32_t kPlayingBit = 1;
constexpr uint32_t kRequestStep = 2;

// The request itself, written by playTones before it publishes the state.
std::atomic<ToneSequence*> requestedSequence{nullptr};
std::atomic<int16_t> requestedRepeats{0};

// One sample is 1193182 timer counts / 44100; one tone-clock step is 16383
// counts. Counting in units of 1 / (1193182 * 44100) s keeps the clock exact.
constexpr int64_t kCountsPerSample = kTimerHertz;
constexpr int64_t kCountsPerStep = kToneUnitCounts * kAudioRate;

// What only the audio stream touches: the list it plays and where it is.
struct Voice {
    bool active = false;
    uint32_t request = 0;  // the playState value it plays for
    ToneSequence* sequence = nullptr;
    int32_t playsLeft = 0;
    int position = 0;        // first word of the current pair
    bool sounding = false;   // the first tone-clock step has come
    uint32_t unitsLeft = 0;  // of the tone sounding now
    int64_t clock = 0;       // time since the last step, in 1 / (timer * rate) s
    SquareWave wave;
};

Voice voice;

int16_t readWord(const ToneSequence& sequence, int index) {
    return sequence.word[index].load(std::memory_order_relaxed);
}

double heardHertz(int16_t frequencyWord) {
    int32_t divisor = kDivisorDividend / frequencyWord;
    // A word of 18 gives a divisor past the timer's 16-bit count: hold it at
    // the longest count the timer has.
    if (divisor > 65535) divisor = 65535;
    return static_cast<double>(kTimerHertz) / divisor;
}

// Starts the pair at voice.position, going on past end marks and empty pairs.
// False when the last play is over.
bool beginPair() {
    for (;;) {
        // The buffer holds five whole pairs; a list that runs off its end
        // (word 10 a frequency) stops there as at an end mark.
        bool pastEnd = voice.position + 1 >= kToneSequenceWords;
        int16_t frequency = pastEnd ? 0 : readWord(*voice.sequence, voice.position);
        if (frequency < kEndMarkBelow) {
            if (--voice.playsLeft <= 0) return false;
            voice.position = 0;  // the next play follows with no gap
            continue;
        }
        auto units = static_cast<uint16_t>(readWord(*voice.sequence, voice.position + 1));
        if (units == 0) {
            voice.position += 2;
            continue;
        }
        setSquareFrequency(voice.wave, heardHertz(frequency), kAudioRate);
        voice.unitsLeft = units;
        return true;
    }
}

// One step of the tone clock. False when the list has ended.
bool toneClockStep() {
    if (!voice.sounding) {
        voice.sounding = true;
        voice.position = 0;
        return beginPair();
    }
    if (--voice.unitsLeft > 0) return true;
    voice.position += 2;
    return beginPair();
}

void startVoice(uint32_t state) {
    voice = Voice{};
    voice.active = true;
    voice.request = state;
    voice.sequence = requestedSequence.load(std::memory_order_relaxed);
    voice.playsLeft = requestedRepeats.load(std::memory_order_relaxed);
}

void finishVoice() {
    voice.active = false;
    uint32_t expected = voice.request;
    // Fails only when stopTones (and perhaps a new request) came first.
    playState.compare_exchange_strong(expected, voice.request & ~kPlayingBit,
                                      std::memory_order_acq_rel);
}

int16_t nextSample() {
    uint32_t state = playState.load(std::memory_order_acquire);
    if ((state & kPlayingBit) == 0) {
        voice.active = false;
        return 0;
    }
    if (!voice.active || state != voice.request) startVoice(state);

    if (voice.clock >= kCountsPerStep) {
        voice.clock -= kCountsPerStep;
        if (!toneClockStep()) {
            finishVoice();
            return 0;
        }
    }
    voice.clock += kCountsPerSample;
    if (!voice.sounding) return 0;
    double value = nextSquareSample(voice.wave) * kToneAmplitude;
    if (value > 32767.0) value = 32767.0;
    if (value < -32768.0) value = -32768.0;
    return static_cast<int16_t>(value < 0 ? value - 0.5 : value + 0.5);
}

}  // namespace

int16_t playTones(ToneSequence& sequence, int16_t repeats) {
    uint32_t state = playState.load(std::memory_order_acquire);
    if ((state & kPlayingBit) != 0 || repeats <= 0) return 0;
    requestedSequence.store(&sequence, std::memory_order_relaxed);
    requestedRepeats.store(repeats, std::memory_order_relaxed);
    // Only this thread sets the bit, so a plain store cannot lose a change:
    // the stream never touches an idle state.
    playState.store((state + kRequestStep) | kPlayingBit, std::memory_order_release);
    // A stream resting in silence must be running again by the first tone.
    host().wakeAudio();
    return 0;
}

int16_t tonesPlaying() {
    return (playState.load(std::memory_order_acquire) & kPlayingBit) != 0 ? 1 : 0;
}

int16_t stopTones() {
    uint32_t state = playState.load(std::memory_order_acquire);
    if ((state & kPlayingBit) != 0) {
        // Fails only when the stream ended the list at this moment: idle either way.
        playState.compare_exchange_strong(state, state & ~kPlayingBit, std::memory_order_acq_rel);
    }
    return 0;
}

void renderTones(int16_t* samples, int count) {
    // Idle, the whole chunk is silence: one look at the state does for all of
    // it. A request made while the chunk is rendered is taken up by the next
    // one, as it would be anyway once this burst of samples is done.
    if ((playState.load(std::memory_order_acquire) & kPlayingBit) == 0) {
        voice.active = false;
        std::fill(samples, samples + count, int16_t{0});
        return;
    }
    for (int i = 0; i < count; ++i) samples[i] = nextSample();
}

void startTonePlayer() { host().startAudio(renderTones); }

}  // namespace vork
