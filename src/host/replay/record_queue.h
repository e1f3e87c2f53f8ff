// The bytes of a recording on their way to its file. The game thread hands
// them over and goes on at once: a thread of the queue's own opens the file
// (when opening may wait, as a FIFO's does for its reader) and writes them.
// What may wait is bounded; a recording that cannot keep up is lost, which
// is said once. (The page, which has no threads, writes at once: its file
// lives in memory.)
#pragma once

#include <memory>
#include <string>

namespace vork {

struct RecordQueueState;

class RecordQueue {
public:
    RecordQueue();
    ~RecordQueue();
    RecordQueue(const RecordQueue&) = delete;
    RecordQueue& operator=(const RecordQueue&) = delete;

    // Opens `path` for writing: at once when it is a file or does not exist
    // yet (a file that cannot be created is said before anything starts,
    // with `error`), else on the queue's thread.
    bool open(const std::string& path, std::string& error);

    // Hands bytes over; when more would wait than the queue holds, the
    // recording is lost (said once on standard error).
    void write(std::string bytes);

    // Waits for what was handed over to reach the file while the writing
    // goes on (a reader that takes nothing for five seconds, or a quit
    // signal, ends the wait: the recording is then lost). True when every
    // byte reached the file.
    bool finish();
    bool failed() const;

private:
    std::shared_ptr<RecordQueueState> state_;
};

}  // namespace vork
