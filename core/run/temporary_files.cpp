#include "temporary_files.h"

#include <unistd.h>

#include <array>
#include <atomic>

namespace talvor {
namespace {

// A handler may read these at any moment, so they are lock-free slots, not a container.
std::array<std::atomic<const char*>, 256> slots{};  // one a worker of a batch, and the few of a run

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

void removeTemporariesNow() {
    for (auto& slot : slots) {
        if (const char* path = slot.exchange(nullptr)) ::unlink(path);
    }
}

}  // namespace talvor
