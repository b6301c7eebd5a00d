// The composite of a document's layers: what is saved, shown and merged.
#pragma once

#include "Document.h"

#include <cstddef>
#include <functional>

namespace platform {

// Throws std::invalid_argument unless the layer's pixels (when it has any) and mask cover the
// canvas with the channels its kind needs: the mode's colour channels, plus transparency for a
// layer that is not the background; one channel for the mask.
void CheckLayerPixels(const DocumentContent& content, const Layer& layer);

// The visible layers composited bottom-up with their opacity, mask and blend mode: the mode's
// colour channels followed by transparency, or colour channels only when the bottom layer is a
// visible background at full opacity without a mask (the result is then opaque). A layer without
// pixels is transparent. Throws std::invalid_argument for a mode without a channel layout or a
// layer whose pixels do not fit.
// finishRow, when given, is called on each row of the result (`count` samples) as soon as it is
// composited, on the thread that composited it: rounding to a depth's levels there saves a
// second pass over the whole result.
using RowFinish = std::function<void(float* row, std::size_t count)>;
Raster Flatten(const DocumentContent& content, const RowFinish& finishRow = {});

// Pixels of `colors` colour channels plus transparency composited over white: colour only.
// finishRow as for Flatten.
Raster OverWhite(const Raster& composite, int colors, const RowFinish& finishRow = {});

// The content with its layers replaced by their composite at the document's depth: one
// background named "Background" when the composite is opaque, otherwise one layer named
// "Layer 0" with transparency.
DocumentContent MergedContent(const DocumentContent& content);

} // namespace platform
