/*
 * Starts a program in a child process with a chosen environment, streams, limits and signal
 * settings, then lets a test wait for it to reach a state, signal it and collect its output. The
 * constructor forks and executes, and the wait methods poll until the state is seen, the child
 * ends or the time runs out. They all learn of the child's end through reap, which keeps the
 * status that finish turns into an exit code. Output goes to files under io_, so it can be read
 * while the child runs and after it ends.
 */
#include "child_process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <thread>

#include "proc_state.h"

extern char** environ;

namespace vork::test {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollStep{5};

// A change "A=1" replaces each "A=" entry, while a bare "A" only removes it. The "=" in the prefix
// keeps "AB=2" from matching "A".
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        const std::string prefix = change.substr(0, change.find('=')) + "=";
        for (auto it = env.begin(); it != env.end();)
            it = it->compare(0, prefix.size(), prefix) == 0 ? env.erase(it) : it + 1;
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

// The pointers borrow the strings' storage, so the strings must stay alive and unchanged until
// execve. The closing null is the end mark execve needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

Child::Child(const ChildOptions& options) {
    const std::string outPath = (io_ / "stdout").string();
    const std::string errPath = (io_ / "stderr").string();
    std::vector<std::string> argStrings = {options.binary.empty() ? VORK_BINARY : options.binary};
    argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
    std::vector<std::string> envStrings = environmentWith(options.env);
    std::vector<char*> argv = pointers(argStrings);
    std::vector<char*> envp = pointers(envStrings);

    // Everything the child needs is made before fork: after it, only system
    // calls.
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // With no reader left, a write to stdout raises SIGPIPE, or fails with EPIPE if that signal is
    // ignored. The stdout file stays empty, so finish still has one to read.
    if (options.outputReaderGone && out >= 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
        close(ends[0]);  // the reader leaves before the child writes
        close(out);
        out = ends[1];
    }
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in < 0 || out < 0 || err < 0) throw std::runtime_error("cannot open the child's files");
    const bool dropOverride = options.withoutReadOverride && geteuid() == 0;

    pid_ = fork();
    if (pid_ == 0) {
        // The copies made by dup2 do not inherit O_CLOEXEC, so they survive execve while the
        // originals close.
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const int fd : options.closedStreams) close(fd);
        // An ignored signal stays ignored across execve, unlike a handler, which would be reset.
        for (const int sig : options.ignoredSignals) ::signal(sig, SIG_IGN);
        if (options.addressSpaceLimit != 0) {
            const rlimit limit = {options.addressSpaceLimit, options.addressSpaceLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(126);
        // Root regains its capabilities at execve only within the bounding set, so dropping these
        // two there makes file permissions count for the new program.
        if (dropOverride && (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
                             prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0))
            _exit(kCannotDropOverride);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    close(in);
    close(out);
    close(err);
    if (pid_ < 0) throw std::runtime_error("fork failed");
}

Child::~Child() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        reap(true);
    }
}

// Once waitpid has collected the child, its pid may be reused, so ended_ prevents any further wait
// or kill on it.
bool Child::reap(bool block) {
    if (ended_) return true;
    const pid_t r = waitpid(pid_, &status_, block ? 0 : WNOHANG);
    if (r == pid_) ended_ = true;
    return ended_;
}

bool Child::running() { return !reap(false); }

bool Child::waitUntilOpeningFifo(std::chrono::seconds limit) {
    const std::string proc = "/proc/" + std::to_string(pid_);
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (!running()) return false;
        // The kernel names the place where an open of a FIFO sleeps; without
        // that, the system call the child sleeps in tells the same.
        const std::string wchan = firstLine(proc + "/wchan");
        if (wchan == "wait_for_partner" || wchan == "fifo_open") return true;
        if (wchan.empty() || wchan == "0") {
            const std::string call = firstLine(proc + "/syscall");
            // The trailing space makes the whole call number match, so 25 is not taken for 257.
            if (call.rfind(std::to_string(SYS_openat) + " ", 0) == 0) {
                // Still there a moment later: it sleeps, it is not passing by.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (firstLine(proc + "/syscall") == call) return true;
            }
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return false;
}

bool Child::waitUntilCatching(int sig, std::chrono::seconds limit) {
    const std::string status = "/proc/" + std::to_string(pid_) + "/status";
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (!running()) return false;
        std::ifstream in(status);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            // The mask is hexadecimal with signal n at bit n - 1: SIGTERM, 15, is 0x4000.
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if (caught & (1ULL << (sig - 1))) return true;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return false;
}

bool Child::waitUntilSaid(const std::string& text, std::chrono::seconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (!running()) return false;
        // The whole file is read again each time, so text written in pieces is still found.
        if (readTextFile(io_ / "stderr").find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(kPollStep);
    }
    return false;
}

bool Child::waitUntilAsleep(std::chrono::seconds limit) {
    const std::string stat = "/proc/" + std::to_string(pid_) + "/stat";
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (!running()) return false;
        if (statSaysAsleep(firstLine(stat))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void Child::signal(int sig) {
    if (!ended_) kill(pid_, sig);
}

RunResult Child::finish(std::chrono::seconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (running() && Clock::now() < end) std::this_thread::sleep_for(kPollStep);
    RunResult result;
    if (running()) {
        // An overdue child is killed and reaped before its files are read, so what it wrote until
        // then is still returned, with exit code -1.
        kill(pid_, SIGKILL);
        reap(true);
        result.exitCode = -1;
    } else {
        // Death by a signal gives 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
        result.exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }
    result.out = readTextFile(io_ / "stdout");
    result.err = readTextFile(io_ / "stderr");
    return result;
}

}  // namespace vork::test
