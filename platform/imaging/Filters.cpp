/*
 * Runs the neighbourhood filters through libvips and writes their results into a LayerEdit. Each
 * filter builds a float image over the layer's colour channels and chains libvips operations on
 * it. Combine then computes that chain piece by piece and passes every original and filtered
 * sample through a formula of the filter's own. Put mixes the result by the selection and rounds
 * it. The layer's raster must stay alive until Combine returns, because the images read its
 * memory.
 */
#include "Filters.h"

#include "VipsFilters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

// Writes formula(original sample, filtered sample) for every colour sample of the layer, the
// filtered image being computed piece by piece on libvips's threads.
template <class Formula> Raster Combine(const LayerPixels& layer, VipsImage* filtered, Formula formula)
{
    LayerEdit edit(layer);
    const int colors = layer.colors;
    const int channels = layer.pixels.channels;
    ForEachComputedRun(filtered, [&](int x, int y, int count, const float* samples) {
        // The buffer is per thread because runs arrive on several libvips threads at once, and it
        // keeps its capacity between runs.
        thread_local std::vector<float> values;
        values.resize(static_cast<std::size_t>(count) * colors);
        const float* original = layer.pixels.Row(y) + static_cast<std::size_t>(x) * channels;
        float* value = values.data();
        // The filtered image holds only colour bands, so samples advance by colors per pixel while
        // original advances by channels, stepping over transparency.
        for (int i = 0; i < count; ++i, original += channels) {
            for (int c = 0; c < colors; ++c)
                *value++ = formula(original[c], *samples++);
        }
        edit.Put(x, y, count, values.data());
    });
    return edit.Take();
}

} // namespace

Raster GaussianBlurLayer(const LayerPixels& layer, double radius)
{
    const VipsImagePtr image = ColorImage(layer.pixels, layer.colors);
    const VipsImagePtr blurred = GaussianBlur(image.get(), radius);
    return Combine(layer, blurred.get(), [](float, float blur) { return blur; });
}

Raster HighPassLayer(const LayerPixels& layer, double radius)
{
    const VipsImagePtr image = ColorImage(layer.pixels, layer.colors);
    const VipsImagePtr blurred = GaussianBlur(image.get(), radius);
    // The 0.5 offset puts unchanged areas at mid-grey: original 0.6 over blur 0.5 gives 0.6.
    // Values beyond 0..1 are clipped when Put rounds them.
    return Combine(layer, blurred.get(), [](float original, float blur) { return original - blur + 0.5f; });
}

Raster UnsharpMaskLayer(const LayerPixels& layer, double amount, double radius, int threshold)
{
    const VipsImagePtr image = ColorImage(layer.pixels, layer.colors);
    const VipsImagePtr blurred = GaussianBlur(image.get(), radius);
    const auto gain = static_cast<float>(amount);
    // Threshold 10 gives a limit of 10/255, about 0.039. Original 0.6 over blur 0.5 with amount
    // 1.5 becomes 0.6 + 1.5 × 0.1 = 0.75.
    const float limit = static_cast<float>(threshold) / 255.0f;
    return Combine(layer, blurred.get(), [gain, limit](float original, float blur) {
        const float difference = original - blur;
        return std::fabs(difference) > limit ? original + gain * difference : original;
    });
}

Raster CustomFilterLayer(const LayerPixels& layer, const Kernel5x5& kernel)
{
    const VipsImagePtr image = ColorImage(layer.pixels, layer.colors);
    // Whole levels at 8 bits keep the sums exact; 16-bit samples go on the same scale unrounded.
    const bool eightBit = layer.depth == 8;
    const VipsImagePtr scaled = eightBit ? EightBitLevels(image.get()) : Scaled(image.get(), 255.0);
    const VipsImagePtr sums = Correlate5x5(scaled.get(), kernel.weights);
    const double scale = kernel.scale;
    const double offset = kernel.offset;
    return Combine(layer, sums.get(), [=](float, float sum) {
        // A sum of 510 with scale 2 and offset 10 gives 265, which is clipped to 255 and written
        // as 1.0.
        const double level = std::clamp(sum / scale + offset, 0.0, 255.0);
        return static_cast<float>((eightBit ? std::round(level) : level) / 255.0);
    });
}

Raster MedianLayer(const LayerPixels& layer, int radius)
{
    const VipsImagePtr image = ColorImage(layer.pixels, layer.colors);
    // At 8 bits the rank filter runs on bytes, where libvips counts instead of sorting.
    if (layer.depth == 8) {
        const VipsImagePtr levels = EightBitLevels(image.get());
        const VipsImagePtr median = SquareMedian(levels.get(), radius);
        // Turns the byte medians back into float 0..1, since ForEachComputedRun takes only float
        // images.
        const VipsImagePtr unit = Scaled(median.get(), 1.0 / 255.0);
        return Combine(layer, unit.get(), [](float, float value) { return value; });
    }
    const VipsImagePtr median = SquareMedian(image.get(), radius);
    return Combine(layer, median.get(), [](float, float value) { return value; });
}

} // namespace platform
