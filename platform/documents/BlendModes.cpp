// Blend functions B(backdrop, source) of the layer blend modes, applied with the source-over
// rule: the result colour is (as * Cs' + ab * (1 - as) * Cb) / ao with Cs' = (1 - ab) * Cs + ab * B,
// ao = as + ab * (1 - as). Only Normal is implemented so far: a code without an entry in
// kBlendModes composites as Normal. A mode is added by writing its blend function and one
// table entry.
#include "BlendModes.h"

#include "Terminology.h"

#include <algorithm>

namespace platform {
namespace {

struct Normal {
    static void Blend(const float* /*backdrop*/, const float* source, float* blended, int colors)
    {
        std::copy_n(source, colors, blended);
    }
};

template <class Mode> void CompositeRow(const LayerRow& layer, float* backdrop, int width, int colors)
{
    const int layerStride = layer.hasAlpha ? colors + 1 : colors;
    const int backdropStride = colors + 1;
    float blended[kMaxColorChannels];
    for (int x = 0; x < width; ++x) {
        const float* source = layer.pixels + static_cast<std::ptrdiff_t>(x) * layerStride;
        float* result = backdrop + static_cast<std::ptrdiff_t>(x) * backdropStride;
        float sourceAlpha = layer.opacity;
        if (layer.hasAlpha)
            sourceAlpha *= source[colors];
        if (layer.mask)
            sourceAlpha *= layer.mask[x];
        if (!(sourceAlpha > 0.0f))
            continue;
        const float backdropAlpha = result[colors];
        const float resultAlpha = sourceAlpha + backdropAlpha * (1.0f - sourceAlpha);
        const float backdropWeight = backdropAlpha * (1.0f - sourceAlpha);
        Mode::Blend(result, source, blended, colors);
        for (int c = 0; c < colors; ++c) {
            const float mixed = (1.0f - backdropAlpha) * source[c] + backdropAlpha * blended[c];
            result[c] = (sourceAlpha * mixed + backdropWeight * result[c]) / resultAlpha;
        }
        result[colors] = resultAlpha;
    }
}

struct BlendMode {
    uint32_t code;
    RowCompositor composite;
};

constexpr BlendMode kBlendModes[] = {
    {FourCharCode("Nrml"), &CompositeRow<Normal>},
};

} // namespace

RowCompositor RowCompositorFor(uint32_t blendMode)
{
    for (const BlendMode& mode : kBlendModes) {
        if (mode.code == blendMode)
            return mode.composite;
    }
    return &CompositeRow<Normal>;
}

} // namespace platform
