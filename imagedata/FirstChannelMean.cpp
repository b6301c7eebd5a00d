/*
 * Averages plane 0 of the filter area by requesting it from the host tile by tile and summing
 * every sample into one 64-bit total. FirstChannelMean drives the tiling and the final scaling,
 * AddTile requests and checks one tile, and SumRow adds one row at 8 or 16 bits. The plane range
 * and inRect on the filter record are the state they share.
 */
#include "FirstChannelMean.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace {

constexpr int32_t kTileSize = 256;

// The sum of the first samples of a delivered row.
uint64_t SumRow(const uint8_t* row, int32_t samples, int depth)
{
    if (depth == 8)
        return std::accumulate(row, row + samples, uint64_t {0});
    uint64_t sum = 0;
    for (int32_t x = 0; x < samples; ++x) {
        uint16_t sample = 0;
        // memcpy reads each two-byte sample without assuming the row is aligned, in the machine's
        // byte order.
        std::memcpy(&sample, row + 2 * static_cast<std::size_t>(x), sizeof sample);
        sum += sample;
    }
    return sum;
}

// Delivers one tile of plane 0 and adds its samples; false when the host does not.
bool AddTile(PIFilterRecord* record, const PIRect32& tile, uint64_t* sum)
{
    record->inRect = tile;
    // The bytes one row of the tile needs; a host row shorter than this counts as not delivered.
    const int64_t rowBytes = int64_t {tile.right - tile.left} * (record->depth / 8);
    if (record->advanceState() != piNoErr || record->inData == nullptr || record->inRowBytes < rowBytes)
        return false;
    const auto* data = static_cast<const uint8_t*>(record->inData);
    for (int32_t y = 0; y < tile.bottom - tile.top; ++y)
        *sum += SumRow(
            data + static_cast<std::size_t>(y) * record->inRowBytes, tile.right - tile.left, record->depth);
    return true;
}

} // namespace

std::optional<double> FirstChannelMean(PIFilterRecord* record)
{
    const PIRect32 area = record->filterRect;
    if ((record->depth != 8 && record->depth != 16) || area.top >= area.bottom || area.left >= area.right)
        return std::nullopt;
    const double fullScale = record->depth == 8 ? 255.0 : 32768.0;

    record->inLoPlane = 0;
    record->inHiPlane = 0;
    uint64_t sum = 0;
    bool delivered = true;
    // 64-bit positions keep top + kTileSize from overflowing near the 32-bit limit, and the first
    // undelivered tile stops both loops. For a 600-pixel-wide area starting at left 0, tiles start
    // at 0, 256 and 512, the last one 88 wide.
    for (int64_t top = area.top; delivered && top < area.bottom; top += kTileSize) {
        for (int64_t left = area.left; delivered && left < area.right; left += kTileSize) {
            const PIRect32 tile {static_cast<int32_t>(top), static_cast<int32_t>(left),
                static_cast<int32_t>(std::min<int64_t>(top + kTileSize, area.bottom)),
                static_cast<int32_t>(std::min<int64_t>(left + kTileSize, area.right))};
            delivered = AddTile(record, tile, &sum);
        }
    }
    record->inRect = PIRect32 {0, 0, 0, 0};
    record->advanceState();
    if (!delivered)
        return std::nullopt;
    const double pixels = static_cast<double>(int64_t {area.bottom} - area.top)
        * static_cast<double>(int64_t {area.right} - area.left);
    // A 16-bit raw mean of 16384 gives 16384 * 255 / 32768 = 127.5.
    return static_cast<double>(sum) / pixels * 255.0 / fullScale;
}
