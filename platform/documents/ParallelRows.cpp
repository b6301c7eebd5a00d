#include "ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Below this many rows a thread costs more than it saves.
constexpr int kRowsPerThread = 64;

// Rows are handed out in bands of this many as threads become free, so that a core slowed by
// other work on the machine takes fewer of them instead of holding up the rest.
constexpr int kRowsPerBand = 16;

} // namespace

void ParallelRows(int height, const std::function<void(int begin, int end)>& work)
{
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int threads = std::clamp(height / kRowsPerThread, 1, cores);
    if (threads == 1) {
        if (height > 0)
            work(0, height);
        return;
    }

    std::atomic<int> nextRow {0};
    std::atomic<bool> failed {false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        try {
            while (!failed) {
                const int begin = nextRow.fetch_add(kRowsPerBand);
                if (begin >= height)
                    return;
                work(begin, std::min(height, begin + kRowsPerBand));
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            failed = true;
        }
    };
    // The bands no helper takes, because none could start, all run on this thread.
    std::vector<std::thread> helpers;
    try {
        while (static_cast<int>(helpers.size()) < threads - 1)
            helpers.emplace_back(run);
    } catch (const std::system_error&) {
    }
    run();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace platform
