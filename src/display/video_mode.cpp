#include "display/video_mode.h"

#include "display/display.h"
#include "host/host.h"

namespace vork {

namespace {

int16_t currentMode = kTextMode;

// The host's video system is opened at most once per stay in the game mode;
// the answer is kept so that testing the mode and switching to it agree.
enum class Video { Untried, Open, Failed };
Video video = Video::Untried;

bool videoOpen() {
    if (video == Video::Untried) video = host().openVideo() ? Video::Open : Video::Failed;
    return video == Video::Open;
}

}  // namespace

int16_t getMode() { return currentMode; }

int16_t testMode(int16_t mode, int16_t pages) {
    if (mode == kTextMode) return 1;
    if (mode != kGameMode || pages < 1 || pages > kPageCount) return 0;
    return videoOpen() ? 1 : 0;
}

int16_t setMode(int16_t mode) {
    if (mode == kGameMode) {
        if (!videoOpen()) return 1;
        resetDisplay();
        host().attachScreen(display.page[VisiblePage], display.palette);
        currentMode = kGameMode;
        return 0;
    }
    // Also after a failed open, so that whatever the host set up is let go.
    host().closeVideo();
    video = Video::Untried;
    currentMode = kTextMode;
    return 0;
}

}  // namespace vork
