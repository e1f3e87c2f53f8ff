// Key events as the window receives them come out as PC keyboard bytes, in
// order, at the host's waits and polls.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_bindings.h"
#include "sdl_test_env.h"

namespace vork::test {
namespace {

// One key event to feed in. The defaults let a plain press or release be written with two values;
// `mod` matters to the Alt+Enter test.
struct KeyEvent {
    SDL_Scancode scancode;
    bool pressed;
    bool repeat = false;
    Uint16 mod = KMOD_NONE;
};

// Puts a made-up key event at the end of SDL's queue. Pushed events don't change SDL's own record
// of held modifiers, so a modifier has to travel in the event's `mod`. SDL_PushEvent returns 1
// when the event is queued, 0 when it is filtered out and a negative number on error. A failed
// ASSERT here ends this function but not the calling test.
void push(const KeyEvent& k) {
    SDL_Event e;
    // Clears the fields not set below, such as the key symbol and window id, so that they don't
    // hold stack garbage.
    SDL_zero(e);
    e.type = k.pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = k.pressed ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = k.repeat ? 1 : 0;
    e.key.keysym.scancode = k.scancode;
    e.key.keysym.mod = k.mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits.
struct KeyCase {
    const char* name;
    std::vector<KeyEvent> events;
    std::vector<uint8_t> bytes;
};

class KeyBytes : public SdlHostTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyBytes, ComeOutAsSetOneBytes) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    // The handler goes in before any event is queued, so an early delivery would show up in the
    // check before the poll.
    h.setKeyHandler(&SdlHostTest::collect);
    for (const KeyEvent& k : GetParam().events) push(k);
    EXPECT_TRUE(received().empty()) << "bytes arrive only at waits and polls";
    // One poll must drain the whole queue, however many events a case holds.
    h.poll();
    EXPECT_EQ(received(), GetParam().bytes);
}

// In scan code set 1 a release is the press code with bit 7 set: A is 0x1E down and 0x1E | 0x80 =
// 0x9E up. Keys added to the later PC keyboard send 0xE0 before both, so right Alt gives E0 38 and
// then E0 B8, while left Alt gives a bare 38. A repeat sends the press code again, prefix
// included. Cases without release events just leave the keys down, which adds no bytes.
const KeyCase kKeyCases[] = {
    {"LetterPressAndRelease", {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_A, false}}, {0x1E, 0x9E}},
    {"RepeatSendsTheMakeCodeAgain",
     {{SDL_SCANCODE_KP_8, true},
      {SDL_SCANCODE_KP_8, true, true},
      {SDL_SCANCODE_KP_8, true, true},
      {SDL_SCANCODE_KP_8, false}},
     {0x48, 0x48, 0x48, 0xC8}},
    {"MainBlock",
     {{SDL_SCANCODE_ESCAPE, true},
      {SDL_SCANCODE_1, true},
      {SDL_SCANCODE_0, true},
      {SDL_SCANCODE_MINUS, true},
      {SDL_SCANCODE_EQUALS, true},
      {SDL_SCANCODE_BACKSPACE, true},
      {SDL_SCANCODE_TAB, true},
      {SDL_SCANCODE_Q, true},
      {SDL_SCANCODE_P, true},
      {SDL_SCANCODE_RETURN, true},
      {SDL_SCANCODE_SEMICOLON, true},
      {SDL_SCANCODE_GRAVE, true},
      {SDL_SCANCODE_BACKSLASH, true},
      {SDL_SCANCODE_Z, true},
      {SDL_SCANCODE_SLASH, true},
      {SDL_SCANCODE_SPACE, true},
      {SDL_SCANCODE_CAPSLOCK, true}},
     {0x01, 0x02, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x19, 0x1C, 0x27, 0x29, 0x2B, 0x2C, 0x35,
      0x39, 0x3A}},
    {"Modifiers",
     {{SDL_SCANCODE_LSHIFT, true},
      {SDL_SCANCODE_RSHIFT, true},
      {SDL_SCANCODE_LCTRL, true},
      {SDL_SCANCODE_LALT, true},
      {SDL_SCANCODE_RCTRL, true},
      {SDL_SCANCODE_RALT, true},
      {SDL_SCANCODE_RALT, false},
      {SDL_SCANCODE_LSHIFT, false}},
     {0x2A, 0x36, 0x1D, 0x38, 0xE0, 0x1D, 0xE0, 0x38, 0xE0, 0xB8, 0xAA}},
    {"FunctionKeys",
     {{SDL_SCANCODE_F1, true},
      {SDL_SCANCODE_F3, true},
      {SDL_SCANCODE_F10, true},
      {SDL_SCANCODE_F11, true},
      {SDL_SCANCODE_F11, false}},  // F12 takes screenshots (below)
     {0x3B, 0x3D, 0x44, 0x57, 0xD7}},
    {"Keypad",
     {{SDL_SCANCODE_KP_7, true},
      {SDL_SCANCODE_KP_5, true},
      {SDL_SCANCODE_KP_3, true},
      {SDL_SCANCODE_KP_0, true},
      {SDL_SCANCODE_KP_PERIOD, true},
      {SDL_SCANCODE_KP_PLUS, true},
      {SDL_SCANCODE_KP_MINUS, true},
      {SDL_SCANCODE_KP_MULTIPLY, true},
      {SDL_SCANCODE_NUMLOCKCLEAR, true},
      {SDL_SCANCODE_KP_PLUS, false}},
     {0x47, 0x4C, 0x51, 0x52, 0x53, 0x4E, 0x4A, 0x37, 0x45, 0xCE}},
    {"KeypadEnterAndSlashAsTheirMainBlockTwins",
     {{SDL_SCANCODE_KP_ENTER, true},
      {SDL_SCANCODE_KP_ENTER, false},
      {SDL_SCANCODE_KP_DIVIDE, true},
      {SDL_SCANCODE_KP_DIVIDE, false}},
     {0xE0, 0x1C, 0xE0, 0x9C, 0xE0, 0x35, 0xE0, 0xB5}},
    {"GreyCursorKeysAsTheirKeypadTwins",
     {{SDL_SCANCODE_UP, true},
      {SDL_SCANCODE_DOWN, true},
      {SDL_SCANCODE_LEFT, true},
      {SDL_SCANCODE_RIGHT, true},
      {SDL_SCANCODE_UP, false},
      {SDL_SCANCODE_RIGHT, true, true}},
     {0xE0, 0x48, 0xE0, 0x50, 0xE0, 0x4B, 0xE0, 0x4D, 0xE0, 0xC8, 0xE0, 0x4D}},
    {"GreyBlockAsTheKeypadTwins",
     {{SDL_SCANCODE_INSERT, true},
      {SDL_SCANCODE_DELETE, true},
      {SDL_SCANCODE_HOME, true},
      {SDL_SCANCODE_END, true},
      {SDL_SCANCODE_PAGEUP, true},
      {SDL_SCANCODE_PAGEDOWN, true},
      {SDL_SCANCODE_PAGEDOWN, false}},
     {0xE0, 0x52, 0xE0, 0x53, 0xE0, 0x47, 0xE0, 0x4F, 0xE0, 0x49, 0xE0, 0x51, 0xE0, 0xD1}},
    {"KeysThePcKeyboardLacksSendNothing",
     {{SDL_SCANCODE_F13, true}, {SDL_SCANCODE_AUDIOPLAY, true}, {SDL_SCANCODE_S, true}},
     {0x1F}},
    {"HeldKeysInterleaveInArrivalOrder",
     {{SDL_SCANCODE_KP_6, true},
      {SDL_SCANCODE_SPACE, true},
      {SDL_SCANCODE_KP_6, false},
      {SDL_SCANCODE_SPACE, false}},
     {0x4D, 0x39, 0xCD, 0xB9}},
};

// Names each test after its case in place of the index GoogleTest would use, so a failure tells
// which keys went wrong.
INSTANTIATE_TEST_SUITE_P(Cases, KeyBytes, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

using KeyDelivery = SdlHostTest;

TEST_F(KeyDelivery, ReachTheHandlerAtTickWaitsAndPassesToo) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.setKeyHandler(&SdlHostTest::collect);
    push({SDL_SCANCODE_W, true});
    // Waits for the next tick only, so the test is short; the press must have been delivered by
    // the time the wait returns.
    h.waitForTick(h.ticks() + 1);
    EXPECT_EQ(received(), std::vector<uint8_t>({0x11}));
    push({SDL_SCANCODE_W, false});
    h.pass();
    // `received` gathers over the whole test, so the press is still there before the release, 0x11
    // | 0x80 = 0x91.
    EXPECT_EQ(received(), std::vector<uint8_t>({0x11, 0x91}));
}

TEST_F(KeyDelivery, WithoutAHandlerBytesAreDropped) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    push({SDL_SCANCODE_A, true});
    // This poll takes A off SDL's queue while there is no handler. Without it A would still be
    // queued when the handler is set and would arrive with B.
    h.poll();
    h.setKeyHandler(&SdlHostTest::collect);
    push({SDL_SCANCODE_B, true});
    h.poll();
    // Just B's 0x30: A's 0x1E was not kept for a handler that came later.
    EXPECT_EQ(received(), std::vector<uint8_t>({0x30}));
}

// The keys a player bound reach the game as their control's key, press and
// release alike; a default key taken from its control sends nothing, and the
// screenshot key only takes the picture it is given.
TEST_F(KeyDelivery, BoundKeysAsTheirControlsKeyAndTheScreenshotKeyNotAtAll) {
    SdlOptions options;
    std::vector<std::string> problems;
    // Binds control 0, whose own key is keypad 8 (0x48), to W and the grey Up key. The screenshot
    // key is passed along too, and complaints about the text are added to `problems`, which must
    // stay empty.
    bindControl(options.settings.bindings, 0, "W, Up", options.settings.screenshotKey, problems);
    ASSERT_TRUE(problems.empty());
    const uint8_t* shotOf = nullptr;
    int shots = 0;
    // The callback holds references to this test's locals, so it is good only for calls made while
    // the test body runs.
    options.screenshot = [&](const uint8_t* page0, const uint8_t*) {
        shotOf = page0;
        ++shots;
    };
    Host& h = makeHost(options);
    ASSERT_TRUE(h.openVideo());
    const std::vector<uint8_t> page(kScreenPixels, 0);
    const std::vector<uint8_t> palette(kPaletteBytes, 0);
    // The screen has to be attached before the poll that handles F12, since the callback is
    // checked for being given this very page.
    h.attachScreen(page.data(), palette.data());
    h.setKeyHandler(&SdlHostTest::collect);
    push({SDL_SCANCODE_W, true});
    push({SDL_SCANCODE_KP_8, true});  // up's no longer
    push({SDL_SCANCODE_UP, true});
    push({SDL_SCANCODE_F12, true});
    push({SDL_SCANCODE_F12, true, true});  // held: one picture
    push({SDL_SCANCODE_F12, false});
    push({SDL_SCANCODE_KP_8, false});
    push({SDL_SCANCODE_W, false});
    push({SDL_SCANCODE_UP, false});
    h.poll();
    // W sends keypad 8's 48 and C8, while Up keeps its own prefixed code, E0 48 and E0 C8. Keypad
    // 8, no longer bound, and F12 leave no bytes for press, repeat or release.
    EXPECT_EQ(received(), std::vector<uint8_t>({0x48, 0xE0, 0x48, 0xC8, 0xE0, 0xC8}));
    EXPECT_EQ(shots, 1);
    // Compares addresses, not contents: the callback gets the attached page itself and not a copy.
    EXPECT_EQ(shotOf, page.data());
}

TEST_F(KeyDelivery, AltEnterTogglesFullscreenAndItsEnterNeverReachesTheGame) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.setKeyHandler(&SdlHostTest::collect);
    // The window exists only once openVideo has succeeded, so it is looked up after that.
    SDL_Window* window = hostWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);

    push({SDL_SCANCODE_LALT, true});
    // The Alt press queued before is not enough on its own: the Enter event carries KMOD_LALT
    // itself, as a real one would.
    push({SDL_SCANCODE_RETURN, true, false, KMOD_LALT});
    push({SDL_SCANCODE_RETURN, true, true, KMOD_LALT});  // a repeat toggles nothing
    push({SDL_SCANCODE_RETURN, false, false, KMOD_LALT});
    // Polled before the second Alt+Enter is queued; otherwise both toggles would run in one poll
    // and the fullscreen state between them could not be seen.
    h.poll();
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit and one more, so the
    // masked value is compared with the whole constant; a nonzero test would also accept the other
    // fullscreen mode.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    push({SDL_SCANCODE_RETURN, true, false, KMOD_LALT});
    push({SDL_SCANCODE_RETURN, false, false, KMOD_LALT});
    push({SDL_SCANCODE_LALT, false});
    h.poll();
    // Back in a window. The plain fullscreen bit is part of both modes, so finding it clear rules
    // out either.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    // Alt's bytes reach the game; the Enter of Alt+Enter (make, repeat and
    // release) does not.
    EXPECT_EQ(received(), std::vector<uint8_t>({0x38, 0xB8}));

    // Enter alone is only a key.
    received().clear();
    // No modifier this time. After two swallowed Enters, this checks that swallowing doesn't
    // outlast the Alt+Enter that caused it: both bytes must arrive.
    push({SDL_SCANCODE_RETURN, true});
    push({SDL_SCANCODE_RETURN, false});
    h.poll();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(received(), std::vector<uint8_t>({0x1C, 0x9C}));
}

}  // namespace
}  // namespace vork::test
