// The neighbourhood filters on a layer's colour channels, within the selection, rounded to
// the document's levels. Each returns the layer's new pixels.
#pragma once

#include "LayerEdit.h"

#include <array>

namespace platform {

// Gaussian blur with standard deviation `radius` pixels.
Raster GaussianBlurLayer(const LayerPixels& layer, double radius);

// original - blur + 0.5, the blur a Gaussian of standard deviation `radius`.
Raster HighPassLayer(const LayerPixels& layer, double radius);

// original + amount * (original - blur) where the difference exceeds `threshold` levels of
// 0..255 (amount 1.5 for 150 %); samples closer to their blur stay as they are.
Raster UnsharpMaskLayer(const LayerPixels& layer, double amount, double radius, int threshold);

// A 5x5 kernel on the 0..255 scale: out = sum(weight * sample) / scale + offset, clipped to
// 0..255; weights row by row, the centre on the pixel.
struct Kernel5x5 {
    std::array<int, 25> weights {};
    int scale = 1;
    int offset = 0;
};
// At 8 bits the result is rounded to the nearest whole level (exact); at 16 bits it keeps
// the precision of 16-bit levels.
Raster CustomFilterLayer(const LayerPixels& layer, const Kernel5x5& kernel);

// The median of the (2 radius + 1)-pixel square around each sample.
Raster MedianLayer(const LayerPixels& layer, int radius);

} // namespace platform
