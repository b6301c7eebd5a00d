// The engine's result brought into the GIMP image: its new layers above the active layer, as
// one undo step.
#pragma once

#include "LayerPixels.h"
#include "OpenRasterResult.h"

#include <glib.h>

namespace gimpplugin {

// The layer the engine was handed and how.
struct HandedLayer {
    gint32 image;
    gint32 layer;
    double resolution;
    const LayerPixels& pixels;
};

// Adds the result's layers above the handed layer, bottom to top, with their names, opacity,
// visibility and blend modes (blending and compositing on the non-linear values, as the engine
// does); the bottom layer is the handed one and is left out unless the effect changed it.
// With a selection, each new layer gets a mask of it. A result of another size scales the
// image first, another resolution sets it.
void ImportResult(const ResultImage& result, const HandedLayer& handed);

// Whether the result's layer holds exactly the pixels handed over.
bool SamePixels(const LayerPixels& result, const LayerPixels& handed);

} // namespace gimpplugin
