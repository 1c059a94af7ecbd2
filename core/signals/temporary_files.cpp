#include "temporary_files.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>

namespace talvor {
namespace {

// A handler may read these at any moment, so they are lock-free slots, not a container.
std::array<std::atomic<const char*>, 256> slots{};  // one a worker of a batch, and the few of a run
std::atomic<bool> closing{false};
std::atomic<int> guarded{0};  // guards under way on any thread

}  // namespace

void registerTemporary(const char* path) {
    for (auto& slot : slots) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path)) return;
    }
}

void unregisterTemporary(const char* path) {
    for (auto& slot : slots) {
        const char* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

// The count goes up before `closing` is read and the handler sets `closing`
// before it reads the count: one of the two always sees the other.
SignalGuard::SignalGuard() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    masked_ = ::pthread_sigmask(SIG_BLOCK, &held, &before_) == 0;
    guarded.fetch_add(1);
    entered_ = !closing.load();
    if (!entered_) guarded.fetch_sub(1);
}

SignalGuard::~SignalGuard() {
    if (entered_) guarded.fetch_sub(1);
    if (masked_) ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

void removeTemporariesNow() {
    for (auto& slot : slots) {
        if (const char* path = slot.exchange(nullptr)) ::unlink(path);
    }
}

void removeTemporariesAtExit() {
    closing.store(true);
    // A guard holds the signals back on its own thread, so this runs on another.
    for (int waited = 0; guarded.load() > 0 && waited < 5000; ++waited) {
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    removeTemporariesNow();
}

}  // namespace talvor
