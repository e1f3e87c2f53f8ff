#include "host/headless/headless_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "host/file_paths.h"
#include "host/headless/png_snapshot.h"
#include "host/headless/script.h"
#include "host/headless/virtual_clock.h"
#include "host/headless/wav_writer.h"
#include "host/quit_signals.h"

namespace vork {

namespace {

constexpr int kAudioChunk = 4096;

class ScriptedHost : public HeadlessHost {
public:
    ScriptedHost(const HeadlessOptions& options, Script script, HeadlessOutcome* outcome)
        : options_(options),
          script_(std::move(script)),
          endTime_(tickStart(options.maxTicks)),
          outcome_(outcome) {
        // Joystick lines at time 0 are in force before start-up looks for one;
        // the rest of time 0 waits for the first wait or poll.
        for (const ScriptLine& line : script_.lines) {
            // Lines are in time order, so the first later one ends the search. nextLine_ stays at
            // 0: runDueLines still walks over these lines, which counts them as used, but does not
            // apply them again.
            if (line.time != 0) break;
            if (isJoystickLine(line.action)) applyJoystick(line);
        }
    }

    ~ScriptedHost() override {
        wav_.finish();
        // Refused before the run began: there is no run to report on.
        if (refused_) return;
        HeadlessOutcome outcome;
        outcome.unusedLines = script_.lines.size() - nextLine_ + script_.linesAfterEnd;
        outcome.lostSnapshots = lostSnapshots_;
        outcome.audioLost = wav_.failed();
        if (outcome.unusedLines > 0)
            std::fprintf(stderr, "vork: %llu script line%s after the run's end %s not used\n",
                         static_cast<unsigned long long>(outcome.unusedLines),
                         outcome.unusedLines == 1 ? "" : "s",
                         outcome.unusedLines == 1 ? "was" : "were");
        if (outcome_ != nullptr) *outcome_ = outcome;
    }

    bool openAudioFile(std::string& error) {
        refused_ = !wav_.open(options_.audioOut, error);
        return !refused_;
    }

    bool openVideo() override { return true; }
    void closeVideo() override {}
    void attachScreen(const uint8_t* page0, const uint8_t* palette) override {
        // Only the pointers are kept. A snapshot shows what the memory holds at that moment, so
        // both must stay valid for as long as snapshots may be taken.
        page0_ = page0;
        palette_ = palette;
    }
    void setKeyHandler(KeyByteHandler handler) override { keyHandler_ = handler; }

    uint32_t ticks() override { return ticksAt(now_); }
    // For a tick that has already begun the clock stays put, but a quit request is still seen and
    // due lines are still carried out.
    void waitForTick(uint32_t tick) override { runUntil(tickStart(tick)); }
    void pass() override { runUntil(now_ + kClockUnitsPerPass); }
    void poll() override { runUntil(now_ + kClockUnitsPerMs); }

    JoystickReading joystick() override { return stickAttached_ ? stick_ : JoystickReading{}; }

    bool startAudio(AudioRenderer renderer) override {
        // The renderer is kept although the answer is false: advanceClock takes its samples from
        // it from here on.
        renderer_ = renderer;
        return false;
    }

    uint64_t clock() const override { return now_; }
    void setClock(uint64_t units) override {
        now_ = units;
        // Counts the samples of the jump as done. Left alone, a jump ahead would render them all
        // at the next wait, and a jump back would hold up the sound until the clock had caught up.
        samplesDone_ = samplesElapsed(units);
    }

private:
    static bool isJoystickLine(ScriptAction a) {
        return a == ScriptAction::JoyAttach || a == ScriptAction::JoyDetach ||
               a == ScriptAction::JoyAxes || a == ScriptAction::JoyButtons;
    }

    // Moves the clock to `target`, stopping at every script line on the way
    // and carrying out each line whose time has come, in file order.
    void runUntil(uint64_t target) {
        for (;;) {
            // closed_ makes a later wait throw again after a quit line, should the first
            // QuitRequest have been caught on the way.
            if (QuitSignals::raised() || closed_) throw QuitRequest{};
            // Due lines go before the check for the end, so a line at exactly endTime_ is still
            // carried out.
            runDueLines();
            if (now_ >= endTime_) throw QuitRequest{};  // the run's end closes the window
            if (now_ >= target) return;
            uint64_t next = target < endTime_ ? target : endTime_;
            // runDueLines has taken everything up to now_, so the next line lies ahead and the
            // clock moves on in each round. With now_ at 100, a target of 500 and a line at 300,
            // it stops at 300 and then at 500.
            if (nextLine_ < script_.lines.size() && script_.lines[nextLine_].time < next)
                next = script_.lines[nextLine_].time;
            advanceClock(next);
        }
    }

    void runDueLines() {
        while (nextLine_ < script_.lines.size() && script_.lines[nextLine_].time <= now_) {
            // The index moves on before the action, so a line that throws counts as used and is
            // not repeated.
            const ScriptLine& line = script_.lines[nextLine_++];
            switch (line.action) {
                case ScriptAction::KeyBytes:
                    for (size_t i = 0; i < line.byteCount; ++i)
                        if (keyHandler_ != nullptr) keyHandler_(line.bytes[i]);
                    break;
                case ScriptAction::Snap:
                    snap(std::string(script_.snapName(line)));
                    break;
                case ScriptAction::Quit:
                    closed_ = true;
                    throw QuitRequest{};
                default:
                    // Time 0 joystick lines were applied when the host was made.
                    if (line.time != 0) applyJoystick(line);
                    break;
            }
        }
    }

    void applyJoystick(const ScriptLine& line) {
        switch (line.action) {
            case ScriptAction::JoyAttach:
                stickAttached_ = true;
                // A new attach starts from a blank reading, which drops axes and buttons set
                // earlier, also those set while detached.
                stick_ = JoystickReading{};
                stick_.attached = true;
                break;
            case ScriptAction::JoyDetach:
                stickAttached_ = false;
                break;
            case ScriptAction::JoyAxes:
                stick_.axisX = line.axisX;
                stick_.axisY = line.axisY;
                break;
            case ScriptAction::JoyButtons:
                stick_.buttons = line.buttons;
                break;
            default:
                break;
        }
    }

    void snap(const std::string& name) {
        const std::filesystem::path file = options_.snapDir / (name + ".png");
        std::string error;
        if (writePngSnapshot(file, page0_, palette_, error)) return;
        // A quit signal that broke into the writing ended the run there: the
        // snapshot was never due.
        if (QuitSignals::raised()) return;
        std::fprintf(stderr, "vork: cannot write the snapshot %s: %s\n", utf8Name(file).c_str(),
                     error.c_str());
        ++lostSnapshots_;
    }

    // The speaker's samples follow the clock: every sample whose time has
    // gone by is rendered, silence until a renderer is there.
    void advanceClock(uint64_t to) {
        const uint64_t due = samplesElapsed(to);
        int16_t chunk[kAudioChunk];
        while (samplesDone_ < due) {
            const uint64_t left = due - samplesDone_;
            // At most one buffer at a time: 10000 samples due go out as 4096, 4096 and 1808.
            const int n = left < kAudioChunk ? static_cast<int>(left) : kAudioChunk;
            // A renderer is called even when no WAV is open, so that it keeps pace with the clock
            // either way.
            if (renderer_ != nullptr) {
                renderer_(chunk, n);
            } else {
                if (!wav_.isOpen()) {  // nothing listens: skip the silence at once
                    samplesDone_ = due;
                    break;
                }
                std::fill(chunk, chunk + n, int16_t{0});
            }
            wav_.append(chunk, static_cast<size_t>(n));
            samplesDone_ += static_cast<uint64_t>(n);
        }
        // Set last, so a renderer that asks for the time still gets the one before the jump.
        now_ = to;
    }

    HeadlessOptions options_;
    Script script_;
    size_t nextLine_ = 0;
    uint64_t now_ = 0;
    uint64_t endTime_;
    bool closed_ = false;
    HeadlessOutcome* outcome_;
    bool refused_ = false;
    int lostSnapshots_ = 0;

    const uint8_t* page0_ = nullptr;
    const uint8_t* palette_ = nullptr;
    KeyByteHandler keyHandler_ = nullptr;
    AudioRenderer renderer_ = nullptr;
    uint64_t samplesDone_ = 0;
    WavWriter wav_;

    bool stickAttached_ = false;
    JoystickReading stick_;

    // Also alive in the entry point from its first moment; this keeps the
    // handlers in for a host made on its own.
    QuitSignals quitSignals_;
};

// A snap directory the run can write into.
bool checkSnapDir(const std::filesystem::path& dir, std::string& error) {
    // With an error code passed in, a path that cannot be examined does not throw; it is refused
    // like one that is no directory.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "bad value '" + utf8Name(dir) + "' for --snap-dir (not a directory)";
        return false;
    }
    std::string why;
    if (!mayWriteInto(dir, why)) {
        error = "bad value '" + utf8Name(dir) + "' for --snap-dir (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<HeadlessHost> makeHeadlessHost(const HeadlessOptions& options, std::string& error,
                                               HeadlessOutcome* outcome) {
    if (options.checkSnapDir && !checkSnapDir(options.snapDir, error)) {
        if (outcome) outcome->badValue = true;
        return nullptr;
    }
    Script script;
    if (options.settings) {
        script.keyForGame = [settings = *options.settings](const ScanKey& key) {
            // The screenshot key never reaches the game; a headless run has
            // no screen to take.
            return key == settings.screenshotKey ? std::nullopt
                                                 : vork::keyForGame(settings.bindings, key);
        };
    }
    if (!options.scriptPath.empty() &&
        !readScript(options.scriptPath, script, error, tickStart(options.maxTicks)))
        return nullptr;
    std::unique_ptr<ScriptedHost> host;
    try {
        host = std::make_unique<ScriptedHost>(options, std::move(script), outcome);
    } catch (const std::bad_alloc&) {  // the script took what memory there was
        error = options.scriptPath + ": the script is too long to hold";
        return nullptr;
    }
    if (!options.audioOut.empty() && !host->openAudioFile(error)) {
        if (outcome) outcome->badValue = true;
        return nullptr;
    }
    return host;
}

}  // namespace vork
