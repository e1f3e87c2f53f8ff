/*
 * Closes a round: raises the session's best score if it was beaten, shows the round-over picture,
 * waits until no tones are playing and then holds the screen for 110 ticks.
 */
#include "round/round_end.h"

#include "display/display.h"
#include "display/pcx_file.h"
#include "display/picture_files.h"
#include "display/wait.h"
#include "host/host.h"
#include "round/session.h"
#include "sound/sound_effects.h"
#include "sound/tone_player.h"

namespace vork {

namespace {

constexpr int16_t kRoundOverWait = 110;

}  // namespace

void endRound(RoundState& rs) {
    if (rs.score > session.sessionBest) session.sessionBest = rs.score;

    setActivePage(WorkPage);
    setVisualPage(VisiblePage);
    moveTo(0, 0);
    showPcxFile(kRoundOverPicture, 0);
    copyPage(WorkPage, VisiblePage);

    // The wait below tests tonesPlaying and not soundOn, so tones begun earlier are waited for
    // even with the sound off.
    if (session.soundOn == 1) RoundOverSound();
    while (tonesPlaying() != 0) host().poll();
    stopTones();

    waitTicks(kRoundOverWait);
}

}  // namespace vork
