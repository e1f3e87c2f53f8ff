// Windows' own loops that hold a window's thread while the player drags or
// sizes the window (or opens its window menu) run on a fiber of their own
// here, so that the game goes on meanwhile: the game's waits give the loop
// a turn and get one back when the loop's timer fires, a little before
// their deadline.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vork::windows {

class ModalLoop {
public:
    ModalLoop() = default;
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
    ~ModalLoop();

    // For a message whose default handling may hold the thread in such a
    // loop: runs it on the loop's fiber and returns as soon as it ended or
    // the loop gave the game a turn. On the loop's fiber itself, or where
    // there are no fibers, it is handled as usual.
    LRESULT runDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // True while such a loop runs: the game must not take the thread's
    // messages itself, but let the loop have them with giveTurn().
    bool running() const { return running_; }
    // Lets the loop handle messages for up to `milliseconds` (at least the
    // system's shortest timer); back at once when the loop ends.
    void giveTurn(uint32_t milliseconds);
    // A WM_TIMER for the window: true when it was the loop's turn ending
    // (the game goes on from here; the message is handled).
    bool takeTimer(HWND window, WPARAM id);

private:
    static void WINAPI loopMain(void* self);
    void backToGame();

    void* gameFiber_ = nullptr;
    void* loopFiber_ = nullptr;
    bool convertedThread_ = false;
    bool running_ = false;   // a default handling is under way on the loop's fiber
    bool onLoop_ = false;    // the loop's fiber is the one running
    HWND window_ = nullptr;  // the call the loop's fiber makes next
    UINT message_ = 0;
    WPARAM wParam_ = 0;
    LPARAM lParam_ = 0;
    LRESULT result_ = 0;
};

}  // namespace vork::windows
