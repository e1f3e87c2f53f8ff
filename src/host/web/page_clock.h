// The page's clock for the game: the browser's performance.now(), standing
// still while the page is hidden (a background tab, a phone's screen off) or
// frozen, so that the game sees no time pass while nobody sees it.
#pragma once

#include <cstdint>

namespace vork {

// Milliseconds on the page's clock; it starts with the page and stops while
// the page is hidden.
double pageClockMs();
// Whether the page is hidden or frozen now.
bool pageHidden();
// How many times the page has been hidden so far: a change means keys held
// before it may have been let go unseen.
uint32_t pageHidings();

}  // namespace vork
