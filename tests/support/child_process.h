// The game as a child process: the one way tests start the vork binary. A
// test can watch it while it runs (signal it, see where it waits) and collect
// its exit code and output once it has ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vork::test {

struct RunResult {
    int exitCode = -1;  // 128 + the signal for a child killed by one
    std::string out;    // standard output
    std::string err;    // standard error
};

struct ChildOptions {
    std::vector<std::string> args;  // after the binary's name; standard input is empty
    // "NAME=value" sets, "NAME" alone unsets.
    std::vector<std::string> env;
    // Start the child without the root user's power to read any file, so
    // that a file without read permission is unreadable even to root.
    bool withoutReadOverride = false;
    // Standard streams (0, 1 or 2) the child starts with closed, as `>&-`
    // leaves them.
    std::vector<int> closedStreams;
    // Standard output is a pipe whose reader has left, as `| head -c0` leaves
    // it: every write there fails.
    bool outputReaderGone = false;
    // Signals the child starts with ignored, as a shell without job control
    // starts a command run with `&` (SIGINT).
    std::vector<int> ignoredSignals;
    // When not 0, the most address space the child may take, in bytes.
    unsigned long long addressSpaceLimit = 0;
    // Another program file than the build's vork, such as a copy of it.
    std::string binary;
    // The folder the child starts in; empty: the test's own.
    std::string workingDir;
};

// Exit status of a child that could not give up the override.
constexpr int kCannotDropOverride = 77;

class Child {
public:
    explicit Child(const ChildOptions& options);
    ~Child();  // kills a child that is still running
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Waits until the child sleeps in opening a FIFO for writing (nobody has
    // opened it for reading); false if it ends or the time runs out first.
    bool waitUntilOpeningFifo(std::chrono::seconds limit);
    // Waits until the child has a handler of its own for `sig` (the kernel's
    // SigCgt mask); false if it ends or the time runs out first.
    bool waitUntilCatching(int sig, std::chrono::seconds limit);
    // Waits until the child has written `text` to its standard error; false
    // if it ends or the time runs out first.
    bool waitUntilSaid(const std::string& text, std::chrono::seconds limit);
    // Waits until the child's main thread sleeps in a system call (the
    // kernel's state S), as it does in the game's waits; false if it ends or
    // the time runs out first.
    bool waitUntilAsleep(std::chrono::seconds limit);
    void signal(int sig);
    // Waits for the end; a child still running after `limit` is killed and
    // reported with exit code -1.
    RunResult finish(std::chrono::seconds limit);

private:
    bool reap(bool block);

    TempDir io_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

}  // namespace vork::test
