/*
 * Whole-raster pixel operations for the structural commands, on float samples with each pixel's
 * channels stored together. Quantize, CompositeOf and Opaque round to a depth's levels through
 * SampleLevels. The larger passes split rows across cores with ParallelRows, each worker touching
 * only its own rows. TransformRasters walks every raster a document owns and hands each one, with
 * its role, to a caller's conversion.
 */
#include "RasterEdits.h"

#include "ColorFunctions.h"
#include "Composite.h"
#include "ParallelRows.h"
#include "PixelRows.h"
#include "SampleLevels.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Rounds each row of a result to the levels of depth as soon as it is written.
RowFinish RoundedToLevels(int depth)
{
    // The lambda holds its own SampleLevels, so the finish stays usable after this function
    // returns, for every row it is handed.
    return [levels = SampleLevels(depth)](float* row, std::size_t count) { levels.QuantizeRow(row, count); };
}

} // namespace

void Quantize(Raster& raster, int depth)
{
    const SampleLevels levels(depth);
    const std::size_t rowSamples = static_cast<std::size_t>(raster.width) * raster.channels;
    // Each worker rounds its whole run of rows in one call. This relies on the rows begin to end -
    // 1 lying one after another in the samples, with no gap between them.
    ParallelRows(raster.height,
        [&](int begin, int end) { levels.QuantizeRow(raster.Row(begin), rowSamples * (end - begin)); });
}

Raster Cropped(const Raster& raster, const PixelRect& rect)
{
    Raster result(rect.Width(), rect.Height(), raster.channels);
    const std::size_t rowSamples = static_cast<std::size_t>(rect.Width()) * raster.channels;
    // The offset of the first kept sample in each source row: with rect.left 2 in a raster of 4
    // channels, 8 samples are skipped.
    const std::size_t skip = static_cast<std::size_t>(rect.left) * raster.channels;
    for (int y = 0; y < rect.Height(); ++y)
        std::copy_n(raster.Row(rect.top + y) + skip, rowSamples, result.Row(y));
    return result;
}

Raster CompositeOf(const DocumentContent& content, std::vector<Layer> layers)
{
    // Only the mode and the canvas size are copied. The depth reaches Flatten through the row
    // finish instead, so its rows come out rounded to content.depth.
    DocumentContent part;
    part.mode = content.mode;
    part.width = content.width;
    part.height = content.height;
    part.layers = std::move(layers);
    return Flatten(part, RoundedToLevels(content.depth));
}

Raster Opaque(Raster composite, const DocumentContent& content)
{
    const int colors = ColorChannels(content.mode);
    // A raster that is already colour only has nothing to composite and is returned as given.
    if (composite.channels == colors)
        return composite;
    return OverWhite(composite, colors, RoundedToLevels(content.depth));
}

Raster WithOpaqueAlpha(const Raster& pixels)
{
    Raster result = Raster::Uninitialised(pixels.width, pixels.height, pixels.channels + 1);
    ParallelRows(pixels.height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            AddOpaqueAlpha(pixels.Row(y), result.Row(y), pixels.width, pixels.channels);
    });
    return result;
}

Raster RGBToGray(const Raster& pixels, bool hasAlpha)
{
    const int extra = hasAlpha ? 1 : 0;
    Raster result(pixels.width, pixels.height, 1 + extra);
    for (int y = 0; y < pixels.height; ++y) {
        const float* in = pixels.Row(y);
        float* out = result.Row(y);
        // The pointers step by whole pixels: with alpha, 4 samples in and 2 out per pixel; without
        // it, 3 in and 1 out.
        for (int x = 0; x < pixels.width; ++x, in += 3 + extra, out += 1 + extra) {
            out[0] = static_cast<float>(Luma(in));
            if (hasAlpha)
                out[1] = in[3];
        }
    }
    return result;
}

Raster GrayToRGB(const Raster& pixels, bool hasAlpha)
{
    const int extra = hasAlpha ? 1 : 0;
    Raster result(pixels.width, pixels.height, 3 + extra);
    for (int y = 0; y < pixels.height; ++y) {
        const float* in = pixels.Row(y);
        float* out = result.Row(y);
        for (int x = 0; x < pixels.width; ++x, in += 1 + extra, out += 3 + extra) {
            out[0] = out[1] = out[2] = in[0];
            // In both layouts the transparency sample follows the colour samples, so it moves from
            // index 1 to index 3.
            if (hasAlpha)
                out[3] = in[1];
        }
    }
    return result;
}

void TransformRasters(
    DocumentContent& content, const std::function<Raster(const Raster& raster, RasterRole role)>& transform)
{
    // Null rasters stay null, so a layer without a mask or a document without a selection is
    // skipped. Each replaced raster becomes a new shared one, and the old raster is left untouched
    // for anything still holding it.
    const auto replace = [&transform](Pixels& pixels, RasterRole role) {
        if (pixels)
            pixels = std::make_shared<const Raster>(transform(*pixels, role));
    };
    for (Layer& layer : content.layers) {
        // A background has no transparency channel, so its pixels take the Colors role; every
        // other layer carries alpha last.
        replace(layer.pixels, layer.background ? RasterRole::Colors : RasterRole::ColorsAndAlpha);
        replace(layer.mask, RasterRole::Mask);
    }
    for (Channel& channel : content.channels)
        replace(channel.pixels, RasterRole::Mask);
    replace(content.selection, RasterRole::Mask);
}

std::optional<PixelRect> NonZeroBounds(const Raster& mask)
{
    // The bounds start inverted, with left at the width and right at 0. The first row with a
    // non-zero sample sets both, and an all-zero mask leaves right <= left.
    PixelRect bounds {mask.width, mask.height, 0, 0};
    for (int y = 0; y < mask.height; ++y) {
        const float* row = mask.Row(y);
        const float* first = std::find_if(row, row + mask.width, [](float v) { return v > 0.0f; });
        if (first == row + mask.width)
            continue;
        // The search runs from the right end, and base() of the found reverse iterator points one
        // past the last non-zero sample. For the row 0, 0.5, 1, 0, first is column 1 and last is
        // column 3, the exclusive right edge.
        const float* last = std::find_if(
            std::make_reverse_iterator(row + mask.width), std::make_reverse_iterator(row), [](float v) {
                return v > 0.0f;
            }).base();
        bounds.left = std::min(bounds.left, static_cast<int>(first - row));
        bounds.right = std::max(bounds.right, static_cast<int>(last - row));
        bounds.top = std::min(bounds.top, y);
        // Rows are scanned top to bottom, so the latest non-zero row gives the bottom, again as
        // one past it.
        bounds.bottom = y + 1;
    }
    if (bounds.right <= bounds.left)
        return std::nullopt;
    return bounds;
}

} // namespace platform
