/*
 * Composites a document's layers into one raster. CheckLayerPixels measures each layer's rasters
 * against the canvas and mode. Flatten gathers the visible layers that have pixels into Sources,
 * chooses the result's layout from the bottom layer, then composites bands of rows in parallel,
 * passing each layer's row through its RowCompositor into a backdrop in place. OverWhite lays a
 * result that has transparency over white. MergedContent rounds the composite to the document's
 * depth and makes it the only layer.
 */
#include "Composite.h"

#include "BlendModes.h"
#include "ParallelRows.h"
#include "PixelRows.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// Throws for every mode whose ColorChannels is 0, so each later step can rely on a positive colour
// count.
int CompositeChannels(ColorMode mode)
{
    const int colors = ColorChannels(mode);
    if (colors == 0)
        throw std::invalid_argument(
            std::string("the layers of a ") + ColorModeName(mode) + " document cannot be composited");
    return colors;
}

void CheckRaster(
    const Raster& raster, const DocumentContent& content, int channels, const Layer& layer, const char* what)
{
    // The sample count is checked as well as the dimensions, so Row(y) never points past the
    // vector: a 100 x 50 layer with transparency in RGB needs 100 * 50 * 4 = 20000 samples.
    if (raster.width == content.width && raster.height == content.height && raster.channels == channels
        && raster.samples.size() == static_cast<std::size_t>(raster.width) * raster.height * raster.channels)
        return;
    throw std::invalid_argument("the " + std::string(what) + " of layer \"" + layer.name + "\" are "
        + std::to_string(raster.width) + " x " + std::to_string(raster.height) + " x "
        + std::to_string(raster.channels) + "; the document needs " + std::to_string(content.width) + " x "
        + std::to_string(content.height) + " x " + std::to_string(channels));
}

bool OpaqueBase(const std::vector<Layer>& layers)
{
    if (layers.empty())
        return false;
    const Layer& bottom = layers.front();
    // Opacity is in percent here. When this holds, the first Source is this same layer with no
    // transparency, no mask and opacity 1, so opaqueBottom in Flatten is also true.
    return bottom.background && bottom.visible && bottom.pixels && bottom.opacity >= 100.0 && !bottom.mask;
}

// What Flatten needs for each row of one layer: opacity already turned into 0..1, and the
// compositor looked up once instead of once per row.
struct Source {
    const Raster* pixels;
    const Raster* mask;
    bool hasAlpha;
    float opacity;
    RowCompositor composite;
};

// Rounds a row's samples to the nearest level of depth, clipped to 0..1.
void QuantizeRow(float* row, std::size_t count, int depth)
{
    // Any depth other than 16 gets 255 levels: 0.5 at depth 8 becomes round(127.5) = 128, then 128
    // / 255.
    const float levels = depth == 16 ? 65535.0f : 255.0f;
    for (float* sample = row; sample != row + count; ++sample)
        *sample = std::round(std::clamp(*sample, 0.0f, 1.0f) * levels) / levels;
}

} // namespace

void CheckLayerPixels(const DocumentContent& content, const Layer& layer)
{
    // A layer that is not the background has one channel more than the mode's colours, its
    // transparency.
    const int colors = CompositeChannels(content.mode);
    if (layer.pixels)
        CheckRaster(*layer.pixels, content, layer.background ? colors : colors + 1, layer, "pixels");
    if (layer.mask)
        CheckRaster(*layer.mask, content, 1, layer, "mask samples");
}

Raster Flatten(const DocumentContent& content, const RowFinish& finishRow)
{
    const int colors = CompositeChannels(content.mode);
    std::vector<Source> sources;
    for (const Layer& layer : content.layers) {
        if (!layer.visible || !layer.pixels)
            continue;
        CheckLayerPixels(content, layer);
        // Percent is turned into 0..1 and clipped: 150 gives 1, -10 gives 0.
        const float opacity = static_cast<float>(std::clamp(layer.opacity / 100.0, 0.0, 1.0));
        sources.push_back({layer.pixels.get(), layer.mask.get(), !layer.background, opacity,
            RowCompositorFor(layer.blendMode)});
    }

    // Unlike opaqueBottom, this looks at the document's first layer even when it is hidden or has
    // no pixels, and it also requires the background flag.
    const bool opaque = OpaqueBase(content.layers);
    // An opaque bottom layer covers the empty backdrop whatever its blend mode (every mode, even
    // Dissolve, takes the colours of a fully covering layer over nothing): rows start as its
    // colours at full alpha.
    const bool opaqueBottom = !sources.empty() && !sources.front().hasAlpha && !sources.front().mask
        && sources.front().opacity >= 1.0f;
    const int width = content.width;
    // Leaving the samples uninitialised is allowed because every row is written in full: in place
    // by the fill or AddOpaqueAlpha and the compositors, or through DropAlpha.
    Raster result = Raster::Uninitialised(width, content.height, opaque ? colors : colors + 1);
    const std::size_t rowSamples = static_cast<std::size_t>(width) * result.channels;
    // Each band has its own backdrop buffer, so threads share only the sources, which they read,
    // and write disjoint rows of the result.
    ParallelRows(content.height, [&](int begin, int end) {
        std::vector<float> backdrop(static_cast<std::size_t>(width) * (colors + 1));
        for (int y = begin; y < end; ++y) {
            // A result with transparency has the backdrop's layout: the row is composited in place.
            float* out = result.Row(y);
            // An opaque result has no transparency channel, so the compositors work in the wider
            // scratch row and its colours are copied out afterwards.
            float* composited = opaque ? backdrop.data() : out;
            if (opaqueBottom)
                AddOpaqueAlpha(sources.front().pixels->Row(y), composited, width, colors);
            else
                std::fill_n(composited, backdrop.size(), 0.0f);
            // The first source is skipped when its colours already seeded the row.
            for (std::size_t i = opaqueBottom ? 1 : 0; i < sources.size(); ++i) {
                const Source& source = sources[i];
                const LayerRow row {source.pixels->Row(y), source.hasAlpha,
                    source.mask ? source.mask->Row(y) : nullptr, source.opacity, y};
                source.composite(row, composited, width, colors);
            }
            if (opaque)
                DropAlpha(backdrop.data(), out, width, colors);
            if (finishRow)
                finishRow(out, rowSamples);
        }
    });
    return result;
}

Raster OverWhite(const Raster& composite, int colors, const RowFinish& finishRow)
{
    Raster result = Raster::Uninitialised(composite.width, composite.height, colors);
    const std::size_t rowSamples = static_cast<std::size_t>(composite.width) * colors;
    ParallelRows(composite.height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const float* in = composite.Row(y);
            float* out = result.Row(y);
            // The input steps colors + 1 samples and the output colors. A colour of 0.2 at alpha
            // 0.25 gives 0.2 * 0.25 + 0.75 = 0.8, and alpha 0 gives white, 1.
            for (int x = 0; x < composite.width; ++x, in += colors + 1, out += colors) {
                const float alpha = in[colors];
                for (int c = 0; c < colors; ++c)
                    out[c] = in[c] * alpha + (1.0f - alpha);
            }
            if (finishRow)
                finishRow(result.Row(y), rowSamples);
        }
    });
    return result;
}

DocumentContent MergedContent(const DocumentContent& content)
{
    // Rounding happens inside Flatten's worker threads, row by row, so the composite comes out
    // already at the document's levels.
    Raster composite = Flatten(
        content, [depth = content.depth](float* row, std::size_t count) { QuantizeRow(row, count, depth); });

    Layer merged;
    merged.id = 1;
    // The composite has only colour channels exactly when Flatten took the opaque path, so that
    // case becomes a background.
    merged.background = composite.channels == ColorChannels(content.mode);
    merged.name = merged.background ? "Background" : "Layer 0";
    merged.pixels = std::make_shared<const Raster>(std::move(composite));

    // Copying the whole content keeps the mode, depth, selection, channels and profile; only the
    // layers and the target change.
    DocumentContent result = content;
    result.layers = {std::move(merged)};
    // Index 0 because the merged layer is now the only one.
    result.targetLayer = 0;
    return result;
}

} // namespace platform
