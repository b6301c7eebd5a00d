/*
 * Checks that ParallelRows hands its callback non-empty half-open row ranges which together cover
 * every row exactly once, zero height included, and that an exception thrown in one range reaches
 * the caller.
 */
#include "ParallelRows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(ParallelRows, CoversEveryRowOnce)
{
    for (const int height : {0, 1, 63, 64, 129, 1000, 4097}) {
        SCOPED_TRACE("height " + std::to_string(height));
        // Atomic counters, because ranges may run on several threads at once.
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(height));
        platform::ParallelRows(height, [&](int begin, int end) {
            ASSERT_LT(begin, end);
            for (int y = begin; y < end; ++y)
                ++visits[static_cast<std::size_t>(y)];
        });
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(visits[static_cast<std::size_t>(y)], 1) << "row " << y;
    }
}

TEST(ParallelRows, ThrowsWhatARunThrew)
{
    EXPECT_THROW(platform::ParallelRows(4000,
                     [](int begin, int end) {
                         if (begin <= 2000 && 2000 < end)
                             throw std::runtime_error("row 2000");
                     }),
        std::runtime_error);
}

} // namespace
