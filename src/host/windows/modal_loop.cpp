#include "host/windows/modal_loop.h"

namespace vork::windows {

namespace {

// The loop's turn ends with this timer of the window.
constexpr UINT_PTR kTurnTimer = 0x564B;

}  // namespace

ModalLoop::~ModalLoop() {
    // A loop still under way (the program ends in the middle of a drag) is
    // left as it is: its fiber goes with the thread's other stacks.
    if (loopFiber_ != nullptr && !running_) DeleteFiber(loopFiber_);
    if (convertedThread_) ConvertFiberToThread();
}

void WINAPI ModalLoop::loopMain(void* self) {
    auto* loop = static_cast<ModalLoop*>(self);
    for (;;) {
        loop->result_ = DefWindowProcW(loop->window_, loop->message_, loop->wParam_, loop->lParam_);
        loop->running_ = false;
        KillTimer(loop->window_, kTurnTimer);
        loop->backToGame();
    }
}

void ModalLoop::backToGame() {
    onLoop_ = false;
    SwitchToFiber(gameFiber_);
    onLoop_ = true;
}

LRESULT ModalLoop::runDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (onLoop_ || running_) return DefWindowProcW(window, message, wParam, lParam);
    if (gameFiber_ == nullptr) {
        // (A thread that someone else made a fiber already keeps the
        // usual handling.)
        gameFiber_ = ConvertThreadToFiber(nullptr);
        convertedThread_ = gameFiber_ != nullptr;
    }
    if (gameFiber_ != nullptr && loopFiber_ == nullptr)
        loopFiber_ = CreateFiber(0, &ModalLoop::loopMain, this);
    if (loopFiber_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    window_ = window;
    message_ = message;
    wParam_ = wParam;
    lParam_ = lParam;
    result_ = 0;
    running_ = true;
    // Should the handling be a loop, its first turn ends here too.
    SetTimer(window, kTurnTimer, USER_TIMER_MINIMUM, nullptr);
    onLoop_ = true;
    SwitchToFiber(loopFiber_);
    onLoop_ = false;
    // Either the handling is over, or its loop gave the game a turn; then
    // the message counts as handled and the loop goes on in giveTurn().
    return result_;
}

void ModalLoop::giveTurn(uint32_t milliseconds) {
    if (!running_ || onLoop_) return;
    SetTimer(window_, kTurnTimer,
             milliseconds < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : milliseconds, nullptr);
    onLoop_ = true;
    SwitchToFiber(loopFiber_);
    onLoop_ = false;
}

bool ModalLoop::takeTimer(HWND window, WPARAM id) {
    if (id != kTurnTimer) return false;
    KillTimer(window, kTurnTimer);
    // A turn's timer that fired as the loop ended has nothing to end.
    if (onLoop_ && running_) backToGame();
    return true;
}

}  // namespace vork::windows
