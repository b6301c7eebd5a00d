// What the filter and adjustment commands share besides their declared parameters
// (CommandParameters.h): reading lists of objects, finding and checking the layer they work on,
// and changing its pixels as one history state that Fade can go back over.
#pragma once

#include "ActionValues.h"
#include "Document.h"
#include "Host.h"
#include "LayerEdit.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// ---- lists in the parameters ----

// The objects of the list under key, each checked to be an object.
std::vector<const ActionDescriptor*> ObjectList(const ActionDescriptor& parameters, uint32_t key);

// ---- the layer worked on ----

struct PixelTarget {
    Document& document;
    int layerIndex; // into document.content.layers
};

// The target layer of the front document (or of the document the "null" reference names):
// an RGB or Grayscale document of 8 or 16 bits whose target layer has pixels. Throws
// CommandError otherwise.
PixelTarget TargetForPixels(Host& host, const ActionDescriptor& parameters);

// Whether the document's colour channels are RGB (else Grayscale).
bool IsRgb(const PixelTarget& target);

// ---- the change ----

// Computes the target layer's new pixels from its current ones within the selection.
using PixelChange = std::function<Raster(const LayerPixels& layer)>;

// Replaces the target layer's pixels with what change makes of them, as one history state
// named stateName, and makes the pixels it had the fade source. A failure (out of memory,
// the image library) becomes a CommandError and leaves the document as it was.
void ChangeLayerPixels(
    Host& host, const PixelTarget& target, const std::string& stateName, const PixelChange& change);

// The same without a fade source afterwards (Fade itself).
void ChangeLayerPixelsWithoutFade(
    Host& host, const PixelTarget& target, const std::string& stateName, const PixelChange& change);

} // namespace platform
