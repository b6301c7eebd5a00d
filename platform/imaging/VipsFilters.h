// The neighbourhood operations libvips provides, on the colour channels of a layer's pixels:
// Gaussian blur, 5x5 correlation and the median. Images are built over the raster's memory
// without a copy and computed on libvips's threads, a piece at a time.
#pragma once

#include "Raster.h"
#include "VipsSupport.h"

#include <array>
#include <functional>

namespace platform {

// The first `colors` channels of the raster as a float image over its memory; the raster must
// outlive the image and everything made from it.
VipsImagePtr ColorImage(const Raster& raster, int colors);

// Gaussian blur with standard deviation sigma (pixels), in float. The kernel reaches out until
// its weight falls below 1/1000 of the centre's; edges extend the border pixels.
VipsImagePtr GaussianBlur(VipsImage* image, double sigma);

// The image's samples times factor, in float.
VipsImagePtr Scaled(VipsImage* image, double factor);

// The image's samples (0..1) as the nearest whole levels 0..255, in 8 bits.
VipsImagePtr EightBitLevels(VipsImage* image);

// sum of weights[row * 5 + column] * sample(x + column - 2, y + row - 2), in float; edges
// extend the border pixels.
VipsImagePtr Correlate5x5(VipsImage* image, const std::array<int, 25>& weights);

// The median of the (2 radius + 1) x (2 radius + 1) square around each pixel, channel by
// channel; edges extend the border pixels. The result has the image's sample format.
VipsImagePtr SquareMedian(VipsImage* image, int radius);

// Computes a float image and hands each computed run of `count` pixels of row y from column x
// (samples interleaved) to consume, on libvips's threads: consume is called for different runs
// at the same time. Throws what consume throws, or with the image library's reason when
// computing fails.
using RunConsumer = std::function<void(int x, int y, int count, const float* samples)>;
void ForEachComputedRun(VipsImage* image, const RunConsumer& consume);

} // namespace platform
