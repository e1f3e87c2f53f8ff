/*
 * Blocks the caller until the host's tick count has moved on far enough.
 */
#include "display/wait.h"

#include "host/host.h"

namespace vork {

void waitTicks(int16_t n) {
    if (n <= 0) return;
    Host& h = host();
    const uint32_t start = h.ticks();
    const uint16_t start16 = static_cast<uint16_t>(start);
    for (;;) {
        const uint32_t now = h.ticks();
        // The difference survives 16-bit rollover: from 65535 to 2 gives 3.
        const int16_t advance = static_cast<int16_t>(static_cast<uint16_t>(now) - start16);
        if (advance >= n) return;
        h.waitForTick(now + static_cast<uint32_t>(n - advance));
    }
}

}  // namespace vork
