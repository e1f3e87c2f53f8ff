/*
 * Holds the one Host pointer that setHost() replaces and host() dereferences.
 */
#include "host/host.h"

#include <cassert>

namespace vork {

namespace {
Host* current = nullptr;
}

Host& host() {
    assert(current != nullptr);
    return *current;
}

void setHost(Host* h) { current = h; }

}  // namespace vork
