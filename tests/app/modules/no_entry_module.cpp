// A shared object that loads but is no window module: it has no entry point.
extern "C" __attribute__((visibility("default"))) int vorkSomethingElse() { return 1; }
