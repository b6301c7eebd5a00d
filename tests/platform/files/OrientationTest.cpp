#include "Orientation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A raster of one channel whose samples are the letters of `rows`, read back the same way.
platform::Raster Letters(const std::vector<std::string>& rows)
{
    platform::Raster raster(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            raster.At(x, y, 0) = static_cast<float>(rows[y][x]);
    return raster;
}

std::vector<std::string> RowsOf(const platform::Raster& raster)
{
    std::vector<std::string> rows(raster.height, std::string(raster.width, ' '));
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            rows[y][x] = static_cast<char>(raster.At(x, y, 0));
    return rows;
}

TEST(Orientation, TurnsEachStoredOrientationUpright)
{
    // The stored picture "abc/def" as each EXIF orientation describes it, turned upright: the
    // tag tells where the stored first row and column belong (6: the first row is the right
    // column, read downwards; 8: the left column, read upwards).
    const struct {
        int orientation;
        std::vector<std::string> upright;
    } cases[] = {
        {1, {"abc", "def"}},
        {2, {"cba", "fed"}},
        {3, {"fed", "cba"}},
        {4, {"def", "abc"}},
        {5, {"ad", "be", "cf"}},
        {6, {"da", "eb", "fc"}},
        {7, {"fc", "eb", "da"}},
        {8, {"cf", "be", "ad"}},
        {0, {"abc", "def"}}, // not an orientation: kept as stored
        {9, {"abc", "def"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        EXPECT_EQ(RowsOf(platform::Upright(Letters({"abc", "def"}), c.orientation)), c.upright);
        EXPECT_EQ(platform::SwapsSides(c.orientation), c.upright.size() == 3);
    }
}

} // namespace
