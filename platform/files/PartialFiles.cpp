#include "PartialFiles.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace platform {
namespace {

// Files written at the same time: one per worker thread at the most.
constexpr int kSlots = 64;
constexpr int kStoppingSignals[] = {SIGINT, SIGTERM};

// What the signal handler reads: only lock-free atomics and fixed buffers, as a handler may.
struct Slot {
    std::atomic<bool> taken {false};
    std::atomic<bool> watched {false};
    char path[PATH_MAX] = {};
};
Slot slots[kSlots];

void RemovePartialFilesAndStop(int signal)
{
    for (Slot& slot : slots) {
        if (slot.watched.load())
            unlink(slot.path);
    }
    // Ends the process by the signal, so that whoever started it sees how it ended.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void InstallHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : kStoppingSignals) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
                continue;
            struct sigaction handler {};
            handler.sa_handler = RemovePartialFilesAndStop;
            sigemptyset(&handler.sa_mask);
            for (const int other : kStoppingSignals)
                sigaddset(&handler.sa_mask, other);
            sigaction(signal, &handler, nullptr);
        }
    });
}

} // namespace

PartialFile::PartialFile(const char* path)
    : slot(-1)
{
    if (std::strlen(path) >= PATH_MAX)
        return;
    InstallHandlers();
    for (int i = 0; i < kSlots; ++i) {
        bool free = false;
        if (slots[i].taken.compare_exchange_strong(free, true)) {
            std::strcpy(slots[i].path, path);
            slots[i].watched.store(true);
            slot = i;
            return;
        }
    }
}

PartialFile::~PartialFile()
{
    if (slot < 0)
        return;
    slots[slot].watched.store(false);
    slots[slot].taken.store(false);
}

} // namespace platform
