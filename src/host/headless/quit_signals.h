// The ways a person stops a headless run from outside: SIGINT and SIGTERM,
// or on Windows Ctrl+C, Ctrl+Break and the console closing. While one of
// these is alive, such a request only raises a flag; the run's next wait or
// poll sees it and takes the quit path.
#pragma once

namespace vork {

class QuitSignals {
public:
    QuitSignals();   // clears the flag and installs the handlers
    ~QuitSignals();  // puts the handlers back as they were
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    static bool raised();
};

}  // namespace vork
