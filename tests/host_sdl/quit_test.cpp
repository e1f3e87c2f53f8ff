// Closing the window and the termination signals end the wait in progress
// with a quit request, with or without a window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "sdl_test_env.h"
#include "thread_view.h"

namespace vork::test {
namespace {

using Quit = SdlHostTest;

void pushQuit() {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(Quit, ClosedWindowThrowsFromTheWaitInProgress) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    const uint32_t target = h.ticks() + 200;  // 11 seconds
    pushQuit();
    EXPECT_THROW(h.waitForTick(target), QuitRequest);
    EXPECT_LT(h.ticks(), target);
    // Asked once, thrown once.
    EXPECT_NO_THROW(h.poll());
}

TEST_F(Quit, ThrownFromPassesAndPollsToo) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    pushQuit();
    EXPECT_THROW(h.pass(), QuitRequest);
    pushQuit();
    EXPECT_THROW(h.poll(), QuitRequest);
}

TEST_F(Quit, KeyBytesBeforeTheQuitAreStillDelivered) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    h.setKeyHandler(&SdlHostTest::collect);
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
    pushQuit();
    EXPECT_THROW(h.poll(), QuitRequest);
    EXPECT_EQ(received(), std::vector<uint8_t>({0x01}));
}

TEST_F(Quit, SignalsBeforeTheWindowOpens) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        Host& h = makeHost();
        std::raise(sig);
        EXPECT_THROW(h.waitForTick(h.ticks() + 200), QuitRequest);
        host_.reset();
    }
}

// A shell without job control starts `vork &` with SIGINT ignored; the
// program still takes a SIGINT sent to it as a quit.
TEST_F(Quit, SignalIgnoredAtStartIsStillTaken) {
    std::signal(SIGINT, SIG_IGN);
    Host& h = makeHost();
    std::raise(SIGINT);
    EXPECT_THROW(h.waitForTick(h.ticks() + 200), QuitRequest);
}

// A signal on another thread while the game thread sleeps in SDL's wait with
// the window open ends the wait long before the wait's end.
TEST_F(Quit, SignalOnAnotherThreadWakesTheWait) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    const pid_t gameThread = gettid();
    std::atomic<bool> waiting{false};
    std::thread other([&] {
        while (!waiting.load()) std::this_thread::yield();
        EXPECT_TRUE(waitUntilThreadSleeps(gameThread));
        std::raise(SIGHUP);
    });
    const uint32_t target = h.ticks() + 200;  // 11 seconds
    waiting.store(true);
    EXPECT_THROW(for (;;) h.waitForTick(target), QuitRequest);
    EXPECT_LT(h.ticks(), target - 100);
    other.join();
}

TEST_F(Quit, SignalWithTheWindowOpen) {
    Host& h = makeHost();
    ASSERT_TRUE(h.openVideo());
    std::raise(SIGTERM);
    EXPECT_THROW(h.waitForTick(h.ticks() + 200), QuitRequest);
}

}  // namespace
}  // namespace vork::test
