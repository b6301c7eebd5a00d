// What the filter and adjustment commands share: reading their numeric parameters with
// ranges, finding and checking the layer they work on, and changing its pixels as one
// history state that Fade can go back over.
#pragma once

#include "ActionValues.h"
#include "Document.h"
#include "Host.h"
#include "LayerEdit.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// ---- parameters (each throws CommandError naming the key) ----

// A unit float in `unit` (#Pxl, #Prc) from minimum to maximum.
double UnitValueIn(
    const ActionDescriptor& parameters, uint32_t key, uint32_t unit, double minimum, double maximum);
// An integer from minimum to maximum.
int32_t IntegerIn(const ActionDescriptor& parameters, uint32_t key, int32_t minimum, int32_t maximum);
// A float (typeFloat) from minimum to maximum.
double NumberIn(const ActionDescriptor& parameters, uint32_t key, double minimum, double maximum);
// The boolean under key, or fallback when there is none.
bool OptionalFlag(const ActionDescriptor& parameters, uint32_t key, bool fallback);
// The objects of the list under key, each checked to be an object.
std::vector<const ActionDescriptor*> ObjectList(const ActionDescriptor& parameters, uint32_t key);
// The integers of the list under key, exactly `count` of them.
std::vector<int32_t> IntegerList(const ActionDescriptor& parameters, uint32_t key, std::size_t count);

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
