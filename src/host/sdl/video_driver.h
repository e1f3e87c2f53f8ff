// Whether the video driver SDL started shows anything to a person.
#pragma once

namespace vork::sdl {

// SDL falls back to its "offscreen" driver when no display server answers;
// that and "dummy" show nothing, so they count only when `requested` (the
// SDL_VIDEODRIVER variable, a comma-separated list, or null) names them.
bool driverShowsPicture(const char* driver, const char* requested);

}  // namespace vork::sdl

namespace vork::sdl {

// Whether SDL can sleep in its event wait on this driver until an event or
// the timeout; on the others it looks every millisecond.
bool driverWaitsForEvents(const char* driver);

}  // namespace vork::sdl
