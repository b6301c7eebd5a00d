// Row compositing of one layer over the backdrop with the blend function of its mode.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The most colour channels a mode has (CMYK).
constexpr int kMaxColorChannels = 4;

// One row of a layer as the compositing sees it.
struct LayerRow {
    const float* pixels; // colour channels, then transparency when hasAlpha
    bool hasAlpha;
    const float* mask; // one sample per pixel, or null
    float opacity; // 0..1
    int y = 0; // the row's place on the canvas, for the per-pixel pattern of Dissolve
};

// Composites a layer row over a backdrop row of `colors` colour channels plus transparency
// (not premultiplied), in place.
using RowCompositor = void (*)(const LayerRow& layer, float* backdrop, int width, int colors);

// The compositor of a blend-mode code; 0 stands for Normal, and so does a code that is not a
// blend mode.
RowCompositor RowCompositorFor(uint32_t blendMode);

// Whether the code names one of the blend modes (0 does not).
bool IsBlendMode(uint32_t code);

// The blend modes' names as effects write them, for messages: "Nrml, Dslv, ..., linearBurn, ...".
std::string BlendModeNames();

} // namespace platform
