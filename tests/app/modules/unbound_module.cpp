// A shared object the loader cannot bind: it calls a function that no
// library has, as a module whose SDL is missing or too old would.
extern "C" int vorkNoSuchFunction();

extern "C" __attribute__((visibility("default"))) int vorkCallsTheMissingOne() {
    return vorkNoSuchFunction();
}
