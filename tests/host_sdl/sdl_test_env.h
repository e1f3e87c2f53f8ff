// Runs each test on SDL's dummy video and audio drivers, named in the
// environment the way a user would, so that they count as asked for.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl_host.h"

namespace vork::test {

class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        received().clear();
    }
    void TearDown() override { host_.reset(); }

    Host& makeHost(SdlOptions options = {}) {
        host_ = makeSdlHost(options);
        return *host_;
    }

    // Key bytes as the key handler received them.
    static std::vector<uint8_t>& received() {
        static std::vector<uint8_t> bytes;
        return bytes;
    }
    static void collect(uint8_t b) { received().push_back(b); }

    // The host's window: SDL numbers windows from 1 after video starts.
    static SDL_Window* hostWindow() {
        for (Uint32 id = 1; id < 64; ++id) {
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        }
        return nullptr;
    }

    std::unique_ptr<Host> host_;
};

}  // namespace vork::test
