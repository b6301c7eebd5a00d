// Resampling a raster to another pixel size with libvips.
#pragma once

#include "Raster.h"

namespace platform {

enum class Interpolation { Nearest, Bilinear, Bicubic };

// The raster resampled to width x height, each axis on its own: a shrinking axis with the
// kernel widened by the shrink factor (an averaging filter), a growing one by interpolation
// between the four (bicubic: Catmull-Rom), two (bilinear) or the one nearest (nearest) source
// pixel; pixel centres are aligned and the edge pixels extend outward. When the last channel
// is transparency, colours are resampled premultiplied by it, so fully transparent pixels
// lend no colour to their neighbours. Results are not clipped or rounded. Throws
// std::runtime_error with the library's reason when resampling fails.
Raster Resampled(const Raster& raster, int width, int height, Interpolation interpolation, bool lastIsAlpha);

} // namespace platform
