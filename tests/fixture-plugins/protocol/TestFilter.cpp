// A filter plug-in for the platform's tests. It reads the target layer twice, through
// the channel ports tile by tile and through advanceState, and registers what it saw
// under "testFilter": the sum of each plane both ways, the planes, depth and area.
#include "TestSuites.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Sum of a sample buffer of the given depth.
double SumSamples(const uint8_t* data, std::size_t count, int depth)
{
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Any depth other than 8 is read as 16-bit: sample i sits at byte 2 * i, and memcpy copies
        // it in the machine's byte order without needing data to be aligned for uint16_t.
        if (depth == 8) {
            sum += data[i];
        } else {
            uint16_t sample = 0;
            std::memcpy(&sample, data + 2 * i, 2);
            sum += sample;
        }
    }
    return sum;
}

// Walks the channel's bounds tile by tile, row of tiles after row, reads each tile into one buffer
// sized for a full tile, and adds its samples. It returns -1 at the first failed read, and each
// tile read before that is already counted in *tiles.
double SumThroughPort(const PIFilterRecord* record, const PIReadChannelDesc* channel, int* tiles)
{
    const int bytes = channel->depth / 8;
    std::vector<uint8_t> buffer(static_cast<std::size_t>(channel->tileSize.v) * channel->tileSize.h * bytes);
    double sum = 0;
    for (int32_t top = channel->bounds.top; top < channel->bounds.bottom; top += channel->tileSize.v) {
        for (int32_t left = channel->bounds.left; left < channel->bounds.right; left += channel->tileSize.h) {
            // Edge tiles are clipped to the bounds: with left 0, right 100 and tileSize.h 64, the
            // second tile spans 64 to 100, width 36.
            PIRect32 tile {top, left, std::min(top + channel->tileSize.v, channel->bounds.bottom),
                std::min(left + channel->tileSize.h, channel->bounds.right)};
            const int width = tile.right - tile.left;
            // The row stride of width * depth bits packs the clipped tile's rows in the buffer, so
            // SumSamples can read width * height samples in one run.
            PIPixelMemoryDesc destination {
                buffer.data(), width * channel->depth, channel->depth, 0, channel->depth};
            if (record->channelPortProcs->ReadPixelsFromLevel(channel->port, 0, &tile, &destination)
                != piNoErr)
                return -1;
            sum += SumSamples(
                buffer.data(), static_cast<std::size_t>(width) * (tile.bottom - tile.top), channel->depth);
            ++*tiles;
        }
    }
    return sum;
}

} // namespace

// Only the start selector does any work; any other selector returns at once and leaves *result as
// it was.
extern "C" __attribute__((visibility("default"))) void PluginMain(
    int16_t selector, PIFilterRecord* record, intptr_t*, int16_t* result)
{
    if (selector != filterSelectorStart)
        return;
    // The suites are acquired here and released when PluginMain returns, so every suite pointer is
    // used only within this call.
    const TestSuites suites(record->sSPBasic);
    PIActionDescriptor seen = nullptr;
    suites.descriptor->Make(&seen);
    PIActionList portSums = nullptr;
    PIActionList dataSums = nullptr;
    suites.list->Make(&portSums);
    suites.list->Make(&dataSums);

    int tiles = 0;
    // Each target composite channel adds one entry to portSums, in list order; a failed read adds
    // -1.
    for (const PIReadChannelDesc* channel = record->documentInfo->targetCompositeChannels; channel != nullptr;
         channel = channel->next)
        suites.list->PutFloat(portSums, SumThroughPort(record, channel, &tiles));

    // The same planes through advanceState, one plane at a time over the filter area.
    const PIRect32 area = record->filterRect;
    const std::size_t pixels = static_cast<std::size_t>(area.right - area.left) * (area.bottom - area.top);
    for (int16_t plane = 0; plane < record->planes; ++plane) {
        record->inRect = area;
        // One plane per advanceState call, so inData is read as that plane's samples, pixels of
        // them at the record's depth.
        record->inLoPlane = record->inHiPlane = plane;
        record->advanceState();
        suites.list->PutFloat(
            dataSums, SumSamples(static_cast<const uint8_t*>(record->inData), pixels, record->depth));
    }
    // An empty inRect and one last advanceState ask the host for no further input.
    record->inRect = PIRect32 {0, 0, 0, 0};
    record->advanceState();

    suites.descriptor->PutList(seen, suites.Key("portSums"), portSums);
    suites.descriptor->PutList(seen, suites.Key("dataSums"), dataSums);
    suites.descriptor->PutInteger(seen, suites.Key("tiles"), tiles);
    suites.descriptor->PutInteger(seen, suites.Key("planes"), record->planes);
    suites.descriptor->PutInteger(seen, suites.Key("depth"), record->depth);
    suites.descriptor->PutInteger(seen, suites.Key("areaWidth"), area.right - area.left);
    suites.descriptor->PutInteger(seen, suites.Key("areaHeight"), area.bottom - area.top);
    // The descriptor is registered under "testFilter" with the persistent flag false.
    suites.registry->Register("testFilter", seen, false);

    // Hand back the parameters with a mark, for recording.
    PIActionDescriptor parameters = nullptr;
    // Parameters already handed in are kept and marked; without them a new descriptor carries only
    // the mark.
    if (record->descriptorParameters->descriptor != nullptr)
        suites.descriptor->HandleToDescriptor(record->descriptorParameters->descriptor, &parameters);
    else
        suites.descriptor->Make(&parameters);
    suites.descriptor->PutBoolean(parameters, suites.Key("seen"), true);
    PIDescriptorHandle handed = nullptr;
    suites.descriptor->AsHandle(parameters, &handed);
    // The new handle replaces the one handed in; only the descriptor parameters is freed below.
    record->descriptorParameters->descriptor = handed;
    record->descriptorParameters->recordInfo = plugInDialogOptional;

    suites.descriptor->Free(parameters);
    suites.descriptor->Free(seen);
    suites.list->Free(portSums);
    suites.list->Free(dataSums);
    *result = 0;
}
