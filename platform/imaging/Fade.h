// Fade: the last filter or adjustment's result blended over the pixels it changed.
#pragma once

#include "LayerEdit.h"

#include <cstdint>

namespace platform {

// The layer's new pixels when its current pixels (the result of the last filter or
// adjustment) are composited over `before` (the pixels it had before) with the blend mode
// and opacity (0..1), colour by colour as if both were opaque; transparency is kept. Within
// a soft selection the change redone is the unselected one: where the selection is s > 0 the
// filtered colour is taken as before + (current - before) / s.
Raster FadeLayer(const LayerPixels& before, const Raster& current, uint32_t blendMode, double opacity);

} // namespace platform
