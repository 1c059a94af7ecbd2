#pragma once

#include <signal.h>

namespace talvor {

// Named temporary files that a signal must not leave behind. A path stays
// registered from the moment its file exists until it is renamed or removed;
// its text must outlive the registration.
void registerTemporary(const char* path);
void unregisterTemporary(const char* path);

// A stretch of work that a signal must not cut in two: creating a temporary
// file (so that it is registered as it appears) or putting a run's outputs in
// place (so that they appear all together). It holds the signals back on its
// own thread, and a handler on another thread waits for it to end. Begun after
// a signal has come, it is refused: the process is about to end.
class SignalGuard {
public:
    SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;
    ~SignalGuard();
    // False when a signal came first: do nothing that would have to be undone.
    bool entered() const { return entered_; }

private:
    bool entered_ = false;
    bool masked_ = false;
    sigset_t before_;  // the thread's signal mask before
};

// Removes every registered file. Async-signal-safe.
void removeTemporariesNow();
// For a handler of SIGINT, SIGTERM or SIGHUP, which then ends the process:
// refuses every guard from now on, waits for those under way, and removes
// every registered file.
void removeTemporariesAtExit();

}  // namespace talvor
