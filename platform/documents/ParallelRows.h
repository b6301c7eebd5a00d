// Runs a piece of work over the rows of an image on every core.
#pragma once

#include <functional>

namespace platform {

// Calls work(begin, end) on disjoint runs of rows covering 0..height, in no set order, on as
// many threads as the machine has cores (one when the image is small). The first exception a
// run throws is thrown again here, after every run under way has ended; no run starts after it.
void ParallelRows(int height, const std::function<void(int begin, int end)>& work);

} // namespace platform
