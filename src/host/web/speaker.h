// The speaker in the page, on Web Audio. While the browser plays, its audio
// callback pulls the samples from the renderer; while it cannot (no key or
// click yet, as browsers require, or no audio at all) the game's waits call
// the renderer as time passes, so that the tone player keeps its timing.
#pragma once

#include "host/host.h"

namespace vork {

// Starts the stream at `nowMs`; true when the page has Web Audio at 44100 Hz.
bool startSpeaker(AudioRenderer renderer, double nowMs);
// At every wait and poll: renders whatever the browser has not asked for
// although its time has come.
void keepSpeakerUp(double nowMs);
// Silences the page's audio for good.
void stopSpeaker();

}  // namespace vork
