// Row compositing of one layer over the backdrop with the blend function of its mode.
#pragma once

#include <cstdint>

namespace platform {

// The most colour channels a mode has (CMYK).
constexpr int kMaxColorChannels = 4;

// One row of a layer as the compositing sees it.
struct LayerRow {
    const float* pixels; // colour channels, then transparency when hasAlpha
    bool hasAlpha;
    const float* mask; // one sample per pixel, or null
    float opacity; // 0..1
};

// Composites a layer row over a backdrop row of `colors` colour channels plus transparency
// (not premultiplied), in place.
using RowCompositor = void (*)(const LayerRow& layer, float* backdrop, int width, int colors);

// The compositor of a blend-mode code; 0 stands for Normal.
RowCompositor RowCompositorFor(uint32_t blendMode);

} // namespace platform
