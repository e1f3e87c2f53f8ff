// Standard input, output and error as the desktop program needs them before
// it opens anything.
#pragma once

namespace vork {

// Opens every one of descriptors 0, 1 and 2 that is closed on the null
// device, so that no file the program opens later takes its number and
// receives the game's text.
void openClosedStandardStreams();

// A reader that leaves (a pipe into `head`) makes a write fail instead of
// ending the process: the game plays on and writes its files whole.
void ignoreBrokenPipes();

}  // namespace vork
