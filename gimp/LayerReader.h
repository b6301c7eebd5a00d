// What the plug-in hands the engine from GIMP: the active layer's pixels and the image's facts.
#pragma once

#include "EngineInput.h"
#include "LayerPixels.h"

#include <libgimp/gimp.h>

namespace gimpplugin {

// The bits per sample the layer is handed over with: 8 for 8-bit images with a non-linear
// tone curve, 16 for every other precision (16 and 32 bits, floating point, linear).
int HandoverDepth(gint32 image);

// The layer's pixels at `depth` bits, non-linear in the image's colour space as an exported
// file would hold them, with alpha when the layer has it.
LayerPixels ReadLayerPixels(gint32 layer, int depth);

// The image's resolution, its own colour profile (none for GIMP's built-in ones, as for a file
// without a profile) and its EXIF block.
ImageFacts ReadImageFacts(gint32 image);

// The babl format of 8- or 16-bit non-linear samples with `bands` bands in the colour space
// of `drawable`, in which pixels go to and come from the engine.
const Babl* EngineFormat(gint32 drawable, int bands, int depth);

} // namespace gimpplugin
