#pragma once

namespace talvor {

// Named temporary files that a signal must not leave behind. A path stays
// registered from the moment its file exists until it is renamed or removed;
// its text must outlive the registration.
void registerTemporary(const char* path);
void unregisterTemporary(const char* path);

// Removes every registered file. Async-signal-safe: for a handler of SIGINT,
// SIGTERM or SIGHUP, which then ends the process.
void removeTemporariesNow();

}  // namespace talvor
