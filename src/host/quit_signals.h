// The ways a person stops the program from outside: SIGINT, SIGTERM and
// SIGHUP (the terminal closed); on Windows Ctrl+C, Ctrl+Break and the
// console closing. While a QuitSignals is alive, such a signal
// only raises a flag; the next wait or poll sees it and takes the quit path.
#pragma once

namespace vork {

class QuitSignals {
public:
    // The first one alive clears the flag and installs the handlers, whatever
    // was there before (an ignored SIGINT included: a quit asked for is
    // taken); later ones share them.
    QuitSignals();
    // The last one to go puts the earlier handlers back.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    static bool raised();
    // A descriptor that becomes readable when a signal has come, for a back
    // end that sleeps in a system call of its own; -1 when there is none.
    static int wakeFd();
    // The same on Windows: an event handle that is set when a request has
    // come; null elsewhere.
    static void* wakeEvent();
};

}  // namespace vork
