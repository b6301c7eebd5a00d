#include "HistogramCounting.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The first channel of this type in the document's lists, searched in turn: the target
// composite channels, layer mask, transparency, the alpha channels and the selection.
const PIReadChannelDesc* FindChannel(const PIReadImageDocumentDesc* document, int16_t type)
{
    for (const PIReadChannelDesc* list : {document->targetCompositeChannels, document->targetLayerMask,
             document->targetTransparency, document->alphaChannels, document->selection}) {
        for (const PIReadChannelDesc* channel = list; channel != nullptr; channel = channel->next) {
            if (channel->channelType == type)
                return channel;
        }
    }
    return nullptr;
}

bool SupportedDepth(int32_t depth)
{
    return depth == 8 || depth == 16;
}

// One channel's samples of the current tile, read through its port into a buffer of the
// tile grid's size.
class TileReader {
public:
    TileReader(const PIFilterRecord* record, const PIReadChannelDesc* channel, int32_t rows, int32_t columns)
        : record(record)
        , channel(channel)
        , columns(columns)
        , buffer(static_cast<std::size_t>(rows) * columns * (channel->depth / 8))
    {
    }

    PIErr Read(const PIRect32& tile)
    {
        const PIPixelMemoryDesc destination {
            buffer.data(), channel->depth * columns, channel->depth, 0, channel->depth};
        return record->channelPortProcs->ReadPixelsFromLevel(channel->port, 0, &tile, &destination);
    }

    // The sample of the tile's pixel (x, y), counted from the tile's corner.
    uint32_t Sample(int32_t x, int32_t y) const
    {
        const std::size_t index = static_cast<std::size_t>(y) * columns + x;
        if (channel->depth == 8)
            return buffer[index];
        uint16_t sample = 0;
        std::memcpy(&sample, buffer.data() + 2 * index, sizeof sample);
        return sample;
    }

    // Half of the full scale of the platform's samples: 128 of 255, 16384 of 32768.
    uint32_t HalfSelected() const { return channel->depth == 8 ? 128 : 16384; }

private:
    const PIFilterRecord* record;
    const PIReadChannelDesc* channel;
    int32_t columns;
    std::vector<uint8_t> buffer;
};

// Red, green and blue, or the gray channel for all three; false when there are none.
bool FindColorChannels(
    const PIReadImageDocumentDesc* document, std::array<const PIReadChannelDesc*, 3>* colors)
{
    *colors = {FindChannel(document, ctRed), FindChannel(document, ctGreen), FindChannel(document, ctBlue)};
    if (std::find(colors->begin(), colors->end(), nullptr) != colors->end()) {
        const PIReadChannelDesc* gray = FindChannel(document, ctGray);
        *colors = {gray, gray, gray};
    }
    if ((*colors)[0] == nullptr)
        return false;
    const int32_t depth = (*colors)[0]->depth;
    return SupportedDepth(depth)
        && std::all_of(colors->begin(), colors->end(),
            [depth](const PIReadChannelDesc* c) { return c->depth == depth; });
}

// The readers of the distinct colour channels, and which of them serves red, green and
// blue (a gray channel serves all three).
struct ColorReaders {
    ColorReaders(const PIFilterRecord* record, const std::array<const PIReadChannelDesc*, 3>& colors,
        int32_t rows, int32_t columns)
    {
        readers.reserve(colors.size());
        for (std::size_t c = 0; c < colors.size(); ++c) {
            const auto same = std::find(colors.begin(), colors.begin() + c, colors[c]);
            if (same == colors.begin() + c) {
                readers.emplace_back(record, colors[c], rows, columns);
                source[c] = readers.size() - 1;
            } else {
                source[c] = source[same - colors.begin()];
            }
        }
    }

    PIErr Read(const PIRect32& tile)
    {
        for (TileReader& reader : readers) {
            const PIErr error = reader.Read(tile);
            if (error != piNoErr)
                return error;
        }
        return piNoErr;
    }

    uint32_t Sample(std::size_t color, int32_t x, int32_t y) const
    {
        return readers[source[color]].Sample(x, y);
    }

    std::vector<TileReader> readers;
    std::array<std::size_t, 3> source {};
};

// Counts the tiles of the grid over bounds; pixels the selection (if any) holds less
// than half are skipped.
PIErr CountTiles(const PIFilterRecord* record, const std::array<const PIReadChannelDesc*, 3>& colors,
    const PIReadChannelDesc* mask, const PIReadChannelDesc* grid, HistogramData* data)
{
    const PIRect32 bounds = grid->bounds;
    if (grid->tileSize.v <= 0 || grid->tileSize.h <= 0 || bounds.top >= bounds.bottom
        || bounds.left >= bounds.right)
        return piNoErr;
    // Buffers no larger than the area needs, however large the host's tiles are.
    const auto rows
        = static_cast<int32_t>(std::min<int64_t>(grid->tileSize.v, int64_t {bounds.bottom} - bounds.top));
    const auto columns
        = static_cast<int32_t>(std::min<int64_t>(grid->tileSize.h, int64_t {bounds.right} - bounds.left));
    ColorReaders pixels(record, colors, rows, columns);
    std::optional<TileReader> selection;
    if (mask != nullptr)
        selection.emplace(record, mask, rows, columns);

    for (int64_t top = bounds.top; top < bounds.bottom; top += rows) {
        for (int64_t left = bounds.left; left < bounds.right; left += columns) {
            const PIRect32 tile {static_cast<int32_t>(top), static_cast<int32_t>(left),
                static_cast<int32_t>(std::min<int64_t>(top + rows, bounds.bottom)),
                static_cast<int32_t>(std::min<int64_t>(left + columns, bounds.right))};
            PIErr error = selection ? selection->Read(tile) : PIErr {piNoErr};
            if (error == piNoErr)
                error = pixels.Read(tile);
            if (error != piNoErr)
                return error;
            for (int32_t y = 0; y < tile.bottom - tile.top; ++y) {
                for (int32_t x = 0; x < tile.right - tile.left; ++x) {
                    if (!selection || selection->Sample(x, y) >= selection->HalfSelected())
                        data->Count(pixels.Sample(0, x, y), pixels.Sample(1, x, y), pixels.Sample(2, x, y));
                }
            }
        }
    }
    return piNoErr;
}

} // namespace

PIErr ComputeHistogramCurves(const PIFilterRecord* record, HistogramData* data)
{
    data->InitHistogramData(8);
    std::array<const PIReadChannelDesc*, 3> colors {};
    const PIReadImageDocumentDesc* document = record->documentInfo;
    PIErr error = piNoErr;
    if (document != nullptr && record->channelPortProcs != nullptr && FindColorChannels(document, &colors)) {
        const PIReadChannelDesc* mask = FindChannel(document, ctSelectionMask);
        if (mask != nullptr && !SupportedDepth(mask->depth))
            mask = nullptr;
        data->InitHistogramData(colors[0]->depth);
        error = CountTiles(record, colors, mask, mask != nullptr ? mask : colors[0], data);
    }
    data->ComputeRanking();
    data->FindNeutrals();
    return error;
}
