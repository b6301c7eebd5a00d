/*
 * Applies colour mappings to every row of a layer and returns the new raster made through a
 * LayerEdit. MapTones builds one lookup table per colour channel, covering every sample level of
 * the layer's depth, so each tone mapping runs once per level rather than once per pixel.
 * MapColors calls its mapping once per pixel. Both go through MapRows, which splits the rows
 * across ParallelRows workers.
 */
#include "Adjust.h"

#include "ParallelRows.h"

#include <cstddef>
#include <stdexcept>

namespace platform {
namespace {

// Every row of the layer through mapRow(original row, new colours of the row).
template <class RowMapping> Raster MapRows(const LayerPixels& layer, RowMapping mapRow)
{
    LayerEdit edit(layer);
    const int width = layer.pixels.width;
    ParallelRows(layer.pixels.height, [&](int begin, int end) {
        // Each worker has its own buffer of width × colour samples, so rows run in parallel
        // without sharing it. Only the colour channels are produced; any further channels of the
        // input are stepped over and never written here.
        std::vector<float> colors(static_cast<std::size_t>(width) * layer.colors);
        for (int y = begin; y < end; ++y) {
            mapRow(layer.pixels.Row(y), colors.data());
            edit.Put(0, y, width, colors.data());
        }
    });
    return edit.Take();
}

} // namespace

Raster MapTones(const LayerPixels& layer, const std::vector<ToneMapping>& mappings)
{
    // A mapping count that differs from the colour count throws std::logic_error before any table
    // is built.
    if (static_cast<int>(mappings.size()) != layer.colors)
        throw std::logic_error("MapTones needs one mapping per colour channel");
    const SampleLevels levels(layer.depth);
    const int top = static_cast<int>(levels.Top());
    std::vector<std::vector<float>> tables;
    for (const ToneMapping& mapping : mappings) {
        std::vector<float> table(static_cast<std::size_t>(top) + 1);
        for (int k = 0; k <= top; ++k)
            table[k] = levels.Quantize(mapping(k * 255.0 / top) / 255.0);
        tables.push_back(std::move(table));
    }

    const int width = layer.pixels.width;
    const int colors = layer.colors;
    const int channels = layer.pixels.channels;
    return MapRows(layer, [&](const float* in, float* out) {
        for (int x = 0; x < width; ++x, in += channels) {
            for (int c = 0; c < colors; ++c)
                *out++ = tables[c][levels.Index(in[c])];
        }
    });
}

Raster MapColors(const LayerPixels& layer, const ColorMapping& mapping)
{
    const int width = layer.pixels.width;
    const int colors = layer.colors;
    const int channels = layer.pixels.channels;
    return MapRows(layer, [&](const float* in, float* out) {
        for (int x = 0; x < width; ++x, in += channels, out += colors)
            mapping(in, out, colors);
    });
}

} // namespace platform
