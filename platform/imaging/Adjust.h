// Applying an adjustment to a layer's colour channels, within the selection, rounded to the
// document's levels: channel by channel through tone mappings, or colour by colour.
#pragma once

#include "LayerEdit.h"

#include <functional>
#include <vector>

namespace platform {

// A tone mapping of one channel on the 0..255 scale (fractions allowed both ways).
using ToneMapping = std::function<double(double)>;

// Colour channel c through mappings[c]. Each mapping is evaluated once per level of the
// depth, at the level's full precision (k * 255 / 65535 at 16 bits).
Raster MapTones(const LayerPixels& layer, const std::vector<ToneMapping>& mappings);

// Maps the colour channels of one pixel (samples 0..1) from in to out.
using ColorMapping = std::function<void(const float* in, float* out, int colors)>;

// Every pixel's colour through the mapping.
Raster MapColors(const LayerPixels& layer, const ColorMapping& mapping);

} // namespace platform
