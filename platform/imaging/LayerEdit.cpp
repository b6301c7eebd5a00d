/*
 * Builds a layer's new raster from the colours that operations hand in. Put takes a run of
 * colour-only samples and mixes each with the old pixel by its selection weight. It rounds the
 * result to the levels of the depth and writes it, with the old pixel's transparency, into the
 * result; Take then hands the raster over. Each call touches only its own pixels of result and
 * keeps its buffer on the stack, so calls may overlap.
 */
#include "LayerEdit.h"

#include "BlendModes.h"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

// Pixels are rounded in runs of this many, gathered colour by colour so that the rounding runs
// over contiguous samples.
constexpr int kRunPixels = 256;

// Writes `count` pixels: the rounded colours, then the old pixel's transparency when it has one.
// kColors fixes the channel count (0: `colorCount`), so that the compiler unrolls the copy.
template <int kColors>
void PutPixels(const float* rounded, const float* old, float* out, int count, int colorCount, int channels)
{
    const int colors = kColors > 0 ? kColors : colorCount;
    const bool hasAlpha = channels > colors;
    for (int i = 0; i < count; ++i, rounded += colors, old += channels, out += channels) {
        for (int c = 0; c < colors; ++c)
            out[c] = rounded[c];
        if (hasAlpha)
            out[colors] = old[colors];
    }
}

void PutPixels(const float* rounded, const float* old, float* out, int count, int colors, int channels)
{
    // One and three colours get unrolled copies; any other count uses the loop with the count
    // known only at run time.
    switch (colors) {
    case 1: PutPixels<1>(rounded, old, out, count, colors, channels); return;
    case 3: PutPixels<3>(rounded, old, out, count, colors, channels); return;
    default: PutPixels<0>(rounded, old, out, count, colors, channels); return;
    }
}

} // namespace

LayerEdit::LayerEdit(const LayerPixels& layer)
    : original(layer.pixels)
    , selection(layer.selection)
    , colors(layer.colors)
    , levels(layer.depth)
    , result(Raster::Uninitialised(layer.pixels.width, layer.pixels.height, layer.pixels.channels))
{
}

void LayerEdit::Put(int x, int y, int count, const float* colorsIn)
{
    const int channels = original.channels;
    const std::size_t first = static_cast<std::size_t>(x) * channels;
    const float* old = original.Row(y) + first;
    float* out = result.Row(y) + first;
    const float* selected = selection != nullptr ? selection->Row(y) + x : nullptr;
    // With no selection and no alpha, the new samples already have the result's layout and are
    // rounded straight into it.
    if (selected == nullptr && channels == colors) {
        levels.QuantizeRow(colorsIn, out, static_cast<std::size_t>(count) * colors);
        return;
    }
    // The buffer holds one run at the most colour channels, so a long row goes through it 256
    // pixels at a time.
    float rounded[kRunPixels * kMaxColorChannels];
    for (int done = 0; done < count; done += kRunPixels) {
        const int run = std::min(kRunPixels, count - done);
        const std::size_t runSamples = static_cast<std::size_t>(run) * colors;
        const float* in = colorsIn + static_cast<std::size_t>(done) * colors;
        const float* runOld = old + static_cast<std::size_t>(done) * channels;
        if (selected == nullptr) {
            levels.QuantizeRow(in, rounded, runSamples);
        } else {
            float* mixed = rounded;
            const float* before = runOld;
            for (int i = 0; i < run; ++i, in += colors, before += channels, mixed += colors) {
                const float weight = selected[done + i];
                for (int c = 0; c < colors; ++c)
                    mixed[c] = before[c] + (in[c] - before[c]) * weight;
            }
            levels.QuantizeRow(rounded, runSamples);
        }
        // Interleaves the rounded colours with the old alpha in the result row.
        PutPixels(rounded, runOld, out + static_cast<std::size_t>(done) * channels, run, colors, channels);
    }
}

} // namespace platform
