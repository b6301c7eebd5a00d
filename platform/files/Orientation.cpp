#include "Orientation.h"

#include <algorithm>

namespace platform {
namespace {

// Where each upright pixel comes from: with `swap`, the upright column x reads stored row x
// and the upright row y stored column y; the mirrors count stored columns from the right and
// stored rows from the bottom.
struct Mapping {
    bool swap;
    bool mirrorColumns;
    bool mirrorRows;
};

constexpr Mapping kMappings[] = {
    {false, false, false}, // 1: as stored
    {false, true, false}, // 2: mirrored left to right
    {false, true, true}, // 3: turned half round
    {false, false, true}, // 4: mirrored top to bottom
    {true, false, false}, // 5: mirrored about the main diagonal
    {true, false, true}, // 6: to be turned a quarter clockwise
    {true, true, true}, // 7: mirrored about the other diagonal
    {true, true, false}, // 8: to be turned a quarter anticlockwise
};

bool Known(int orientation)
{
    return orientation >= 1 && orientation <= 8;
}

} // namespace

bool SwapsSides(int orientation)
{
    return Known(orientation) && kMappings[orientation - 1].swap;
}

Raster Upright(Raster stored, int orientation)
{
    if (!Known(orientation) || orientation == 1)
        return stored;
    const Mapping& mapping = kMappings[orientation - 1];
    const int width = mapping.swap ? stored.height : stored.width;
    const int height = mapping.swap ? stored.width : stored.height;
    Raster upright(width, height, stored.channels);
    for (int y = 0; y < height; ++y) {
        float* out = upright.Row(y);
        for (int x = 0; x < width; ++x, out += stored.channels) {
            int column = mapping.swap ? y : x;
            int row = mapping.swap ? x : y;
            if (mapping.mirrorColumns)
                column = stored.width - 1 - column;
            if (mapping.mirrorRows)
                row = stored.height - 1 - row;
            const float* in = stored.Row(row) + static_cast<std::size_t>(column) * stored.channels;
            std::copy(in, in + stored.channels, out);
        }
    }
    return upright;
}

} // namespace platform
