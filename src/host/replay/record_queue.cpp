#include "host/replay/record_queue.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#ifdef __GLIBC__
#include <stdio_ext.h>
#endif

#include "host/file_paths.h"
#include "host/quit_signals.h"

namespace vork {

#ifndef __EMSCRIPTEN__
namespace {

// Far more than a recording ever has waiting (an hour of play is a few
// hundred kilobytes). The page writes at once and has no queue to bound.
constexpr size_t kMostWaiting = 8u << 20;
constexpr auto kPatience = std::chrono::seconds(5);

}  // namespace
#endif

// Shared by the game thread and the writing thread, which may outlive the
// queue when its file's reader never comes.
struct RecordQueueState {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> waiting;
    size_t waitingBytes = 0;
    bool closing = false;
    bool done = false;  // the thread has closed the file
    bool failed = false;
    bool mayWait = false;  // opened on the thread: a FIFO or a device
    std::string path;
    std::FILE* file = nullptr;
    std::chrono::steady_clock::time_point lastProgress{};

    // Said once, from either thread; the caller holds the mutex.
    void lost(const std::string& why) {
        if (failed) return;
        failed = true;
        std::fprintf(stderr, "vork: cannot write the replay file %s: %s\n", path.c_str(),
                     why.c_str());
    }

    // Whole blocks are written as they come, with no buffer of the stream's
    // own, and the stream is the thread's alone: the program's exit, which
    // flushes every stream, then never waits for a reader that takes
    // nothing.
    static std::FILE* unbuffered(std::FILE* f) {
        if (f == nullptr) return f;
        std::setvbuf(f, nullptr, _IONBF, 0);
#ifdef __GLIBC__
        __fsetlocking(f, FSETLOCKING_BYCALLER);
#endif
        return f;
    }

    bool put(std::FILE* f, const std::string& bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    }

    // The writing thread: opens the file if it is not open yet, then
    // writes what comes until the queue is closed.
    void run() {
        std::FILE* f = file;
        if (f == nullptr) {
            f = unbuffered(openFile(pathFromUtf8(path), "wb"));
            const int why = errno;
            std::lock_guard<std::mutex> lock(mutex);
            if (f == nullptr) lost(std::strerror(why));
            file = f;
            lastProgress = std::chrono::steady_clock::now();
            changed.notify_all();
        }
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return !waiting.empty() || closing; });
            if (waiting.empty()) break;
            std::string bytes = std::move(waiting.front());
            waiting.pop_front();
            waitingBytes -= bytes.size();
            const bool skip = f == nullptr || failed;  // lost already, and said
            lock.unlock();
            const bool wrote = skip || put(f, bytes);
            const int why = errno;
            lock.lock();
            if (!wrote) lost(std::strerror(why));
            lastProgress = std::chrono::steady_clock::now();
            changed.notify_all();
        }
        lock.unlock();
        const bool closed = f == nullptr || std::fclose(f) == 0;
        const int why = errno;
        lock.lock();
        if (!closed) lost(std::strerror(why));
        done = true;
        changed.notify_all();
    }
};

RecordQueue::RecordQueue() : state_(std::make_shared<RecordQueueState>()) {}

RecordQueue::~RecordQueue() { finish(); }

bool RecordQueue::open(const std::string& path, std::string& error) {
    state_->path = path;
    std::error_code why;
    const auto status = std::filesystem::status(pathFromUtf8(path), why);
    state_->mayWait =
        !why && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
#ifdef __EMSCRIPTEN__
    const bool now = true;
#else
    const bool now = !state_->mayWait;
#endif
    if (now) {
        state_->file = RecordQueueState::unbuffered(openFile(pathFromUtf8(path), "wb"));
        if (state_->file == nullptr) {
            error = "cannot create the replay file " + path + ": " + std::strerror(errno);
            return false;
        }
    }
#ifndef __EMSCRIPTEN__
    std::thread([state = state_] { state->run(); }).detach();
#endif
    return true;
}

void RecordQueue::write(std::string bytes) {
    RecordQueueState& s = *state_;
#ifdef __EMSCRIPTEN__
    if (!s.failed && s.file != nullptr && !s.put(s.file, bytes)) s.lost(std::strerror(errno));
#else
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.failed || s.closing) return;
    if (s.waitingBytes + bytes.size() > kMostWaiting) {
        s.lost("its reader does not keep up");
        return;
    }
    s.waitingBytes += bytes.size();
    s.waiting.push_back(std::move(bytes));
    s.changed.notify_all();
#endif
}

bool RecordQueue::finish() {
    RecordQueueState& s = *state_;
    if (s.path.empty()) return true;
#ifdef __EMSCRIPTEN__
    if (s.file != nullptr) {
        if (std::fclose(s.file) != 0) s.lost(std::strerror(errno));
        s.file = nullptr;
    }
    return !s.failed;
#else
    std::unique_lock<std::mutex> lock(s.mutex);
    s.closing = true;
    s.changed.notify_all();
    s.lastProgress = std::chrono::steady_clock::now();
    // As long as bytes go on reaching the file, its end is waited for; a
    // quit signal ends the wait for a FIFO's or a device's reader at once.
    while (!s.done) {
        if ((QuitSignals::raised() && s.mayWait) ||
            std::chrono::steady_clock::now() - s.lastProgress >= kPatience) {
            s.lost("its reader took nothing more");
            break;
        }
        s.changed.wait_for(lock, std::chrono::milliseconds(100));
    }
    return !s.failed;
#endif
}

bool RecordQueue::failed() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->failed;
}

}  // namespace vork
