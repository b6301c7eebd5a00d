/*
 * Merges a stack whose bottom layer is partly transparent without piling up that transparency. The
 * bottom layer's coverage is measured once. In an opaque copy of the content the bottom becomes a
 * background and each layer above has its transparency divided by that coverage. MergedContent
 * composites the copy, and the coverage is then given back to the result as its alpha.
 */
#include "Transparency.h"

#include "Composite.h"

#include <algorithm>

namespace platform {
namespace {

// The bottom layer's coverage of each pixel: its transparency times its opacity and mask.
Raster Coverage(const Layer& bottom, int colors)
{
    const Raster& pixels = *bottom.pixels;
    const float opacity = static_cast<float>(std::clamp(bottom.opacity / 100.0, 0.0, 1.0));
    Raster coverage(pixels.width, pixels.height, 1);
    for (int y = 0; y < pixels.height; ++y) {
        const float* in = pixels.Row(y);
        const float* mask = bottom.mask ? bottom.mask->Row(y) : nullptr;
        float* out = coverage.Row(y);
        for (int x = 0; x < pixels.width; ++x)
            out[x] = in[static_cast<std::size_t>(x) * (colors + 1) + colors] * opacity * (mask ? mask[x] : 1.0f);
    }
    return coverage;
}

// The layer's colours alone, or `colors + 1` channels with the transparency divided by the coverage.
Raster Divided(const Raster& pixels, int colors, const Raster* coverage)
{
    // Without coverage (the bottom layer) the transparency is dropped so the pixels fit the
    // background layout.
    const int channels = coverage ? colors + 1 : colors;
    Raster result(pixels.width, pixels.height, channels);
    for (int y = 0; y < pixels.height; ++y) {
        const float* in = pixels.Row(y);
        const float* covered = coverage ? coverage->Row(y) : nullptr;
        float* out = result.Row(y);
        for (int x = 0; x < pixels.width; ++x, in += colors + 1, out += channels) {
            std::copy_n(in, colors, out);
            if (covered)
                out[colors] = covered[x] > 0.0f ? std::min(in[colors] / covered[x], 1.0f) : 0.0f;
        }
    }
    return result;
}

} // namespace

std::optional<DocumentContent> FlatKeepingTransparency(const DocumentContent& content)
{
    const int colors = ColorChannels(content.mode);
    if (content.layers.empty() || colors == 0)
        return std::nullopt;
    const Layer& bottom = content.layers.front();
    // Only a bottom layer with transparency in the expected layout takes this path; anything else
    // is left to plain compositing.
    if (bottom.background || !bottom.visible || !bottom.pixels || bottom.pixels->channels != colors + 1)
        return std::nullopt;
    // Checked before Coverage reads its rows on the assumption that they cover the canvas.
    CheckLayerPixels(content, bottom);
    const Raster coverage = Coverage(bottom, colors);

    DocumentContent opaque = content;
    for (std::size_t i = 0; i < opaque.layers.size(); ++i) {
        Layer& layer = opaque.layers[i];
        // Opacity and mask are already part of the coverage that comes back at the end. Clearing
        // them here, with the background flag set, makes Flatten take its opaque path.
        if (i == 0) {
            layer.background = true;
            layer.opacity = 100.0;
            layer.mask = nullptr;
        }
        // A layer above without a transparency channel is left as it is.
        if (layer.pixels && (i == 0 || layer.pixels->channels == colors + 1)) {
            // The original layer is checked, not the copy, because the copy's background flag has
            // changed while its pixels still have colors + 1 channels.
            CheckLayerPixels(content, content.layers[i]);
            layer.pixels = std::make_shared<const Raster>(Divided(*layer.pixels, colors, i == 0 ? nullptr : &coverage));
        }
    }
    // The bottom is now an opaque background at full opacity without a mask, so the merged layer
    // has colour channels only.
    DocumentContent result = MergedContent(opaque);
    Layer& merged = result.layers.front();
    const Raster& colorsOnly = *merged.pixels;
    Raster flat(content.width, content.height, colors + 1);
    for (int y = 0; y < content.height; ++y) {
        const float* in = colorsOnly.Row(y);
        const float* covered = coverage.Row(y);
        float* out = flat.Row(y);
        for (int x = 0; x < content.width; ++x, in += colors, out += colors + 1) {
            std::copy_n(in, colors, out);
            // Each pixel gets back the bottom layer's coverage as its alpha.
            out[colors] = covered[x];
        }
    }
    merged.background = false;
    // The merged layer is turned back into a layer with transparency, since its pixels now have
    // colors + 1 channels.
    merged.name = "Layer 0";
    merged.pixels = std::make_shared<const Raster>(std::move(flat));
    return result;
}

} // namespace platform
