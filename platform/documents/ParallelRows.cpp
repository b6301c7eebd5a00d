#include "ParallelRows.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Below this many rows a thread costs more than it saves.
constexpr int kRowsPerThread = 64;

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

    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&](int begin, int end) {
        try {
            work(begin, end);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    const int rowsEach = (height + threads - 1) / threads;
    int handedOut = rowsEach; // rows from here on run on this thread when no helper can start
    try {
        for (; handedOut < height; handedOut += rowsEach)
            helpers.emplace_back(run, handedOut, std::min(height, handedOut + rowsEach));
    } catch (const std::system_error&) {
    }
    run(0, std::min(height, rowsEach));
    if (handedOut < height)
        run(handedOut, height);
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace platform
