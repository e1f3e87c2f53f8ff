// What start-up does before a round can be played, without the splash and
// the menu: the keyboard unit, the display mode with its see-through
// colours, and the data directory with the game's pictures.
#pragma once

namespace vork::bench {

void prepareGame(bool startSound);

// The build tree's data directory, where the six pictures are drawn.
const char* dataDirectory();

}  // namespace vork::bench
