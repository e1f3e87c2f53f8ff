// The machine underneath the game: clock, picture, keyboard bytes, joystick and
// speaker. The game reaches the platform only through this interface; the SDL
// back end and the headless back end each provide one.
#pragma once

#include <cstdint>

namespace vork {

// Thrown out of any wait or poll when the window is closed, SIGINT or SIGTERM
// arrives, or a headless run reaches its end. The entry point catches it and
// takes the quit path.
struct QuitRequest {};

// Thrown out of any call when the host cannot go on (a replay that is out of
// step with the game): the program ends at once with this exit code, the
// host having said why on standard error.
struct HostAbort {
    int exitCode;
};

// Set-1 scan code bytes go to this handler one at a time, in arrival order,
// only from inside the host's waits and polls.
using KeyByteHandler = void (*)(uint8_t scanCode);

// The audio stream asks for `count` mono 16-bit samples at 44100 Hz. It runs
// on the audio thread of the SDL back end, or on the game thread as time
// passes when there is no device or the run is headless.
using AudioRenderer = void (*)(int16_t* samples, int count);
constexpr int kAudioRate = 44100;

// The PC's system timer counts at 1193182 Hz, and the BIOS clock ticks once
// every 65536 of its counts (about 18.2 times a second).
constexpr int64_t kTimerHertz = 1193182;
constexpr int64_t kTimerCountsPerTick = 65536;
// A paced pass lasts one picture of the 70 Hz display mode.
constexpr int kPassesPerSecond = 70;

// The picture the host shows: 320 x 200 colour indices, and a palette of
// 256 entries of red, green and blue, 6 bits each.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kScreenPixels = kScreenWidth * kScreenHeight;
constexpr int kPaletteBytes = 256 * 3;

// One reading of joystick 1 as the host sees it.
struct JoystickReading {
    bool attached = false;
    int16_t axisX = 0;    // -32768..32767, 0 centred
    int16_t axisY = 0;    // -32768..32767, negative is up
    uint8_t buttons = 0;  // bit 0: first button, bit 1: second button
};

class Host {
public:
    virtual ~Host() = default;

    // Opens the picture: true when the display is suitable (a window with a
    // renderer on a driver that shows something). Headless always succeeds.
    virtual bool openVideo() = 0;
    // Back to the state before openVideo: the window goes away.
    virtual void closeVideo() = 0;
    // Where the picture lives: 320 x 200 colour indices and 256 RGB entries of
    // 6 bits each. The host reads both whenever it presents.
    virtual void attachScreen(const uint8_t* page0, const uint8_t* palette) = 0;

    virtual void setKeyHandler(KeyByteHandler handler) = 0;

    // BIOS clock ticks (65536 / 1193182 s each) since the program started.
    virtual uint32_t ticks() = 0;
    // Sleeps until ticks() >= tick, presenting page 0 and pumping events.
    virtual void waitForTick(uint32_t tick) = 0;
    // One paced pass: presents one picture and lasts 1/70 s (title menu
    // passes, dissolve steps).
    virtual void pass() = 0;
    // One turn of a busy poll for a flag (Space, the end of a sound): sleeps
    // until something can have changed, 1 ms of virtual time when headless.
    virtual void poll() = 0;

    virtual JoystickReading joystick() = 0;

    // Starts the speaker's stream; true when a real device plays it. With no
    // device the renderer is still called as time passes.
    virtual bool startAudio(AudioRenderer renderer) = 0;
    // The renderer is about to make sound (a tone was asked for). A stream
    // that rests while the speaker is silent starts again at once, so that
    // the sound starts on time; where the stream never rests, nothing to do.
    virtual void wakeAudio() {}
};

Host& host();
void setHost(Host* h);

}  // namespace vork
