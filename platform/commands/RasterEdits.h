// Whole-raster pixel work of the structural commands: rounding to a depth's levels, cropping,
// compositing over white, conversions between colour layouts, selection bounds.
#pragma once

#include "Document.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Rounds every sample to the nearest level of depth (k / 255 or k / 65535), clipped to 0..1.
void Quantize(Raster& raster, int depth);

// A pixel rectangle: columns left..right - 1, rows top..bottom - 1.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The part of the raster inside rect, which must lie inside it.
Raster Cropped(const Raster& raster, const PixelRect& rect);

// The composite of layers (bottom first) on the content's canvas at the content's levels:
// colour only when the bottom layer is a visible background, else with transparency.
Raster CompositeOf(const DocumentContent& content, std::vector<Layer> layers);

// A composite of the content fit for a background: colour only, any transparency composited
// over white, at the content's levels.
Raster Opaque(Raster composite, const DocumentContent& content);

// Colour-only pixels given full opacity: a transparency channel of 1 added.
Raster WithOpaqueAlpha(const Raster& pixels);

// RGB pixels (a transparency channel after them is kept) as gray by their luma,
// 0.299 R + 0.587 G + 0.114 B of the encoded values (Luma of ColorFunctions.h).
Raster RGBToGray(const Raster& pixels, bool hasAlpha);
// Gray pixels (a transparency channel after them is kept) as RGB with R = G = B.
Raster GrayToRGB(const Raster& pixels, bool hasAlpha);

// What a raster of a document holds.
enum class RasterRole {
    Colors, // a background's pixels: colour channels only
    ColorsAndAlpha, // a layer's pixels: colour channels, then transparency
    Mask, // one channel: a layer mask, an alpha channel or the selection
};

// Replaces every raster of the content (layer pixels, layer masks, alpha channels and the
// selection) by transform(raster, role).
void TransformRasters(
    DocumentContent& content, const std::function<Raster(const Raster& raster, RasterRole role)>& transform);

// The bounds of the samples above 0 of a one-channel raster; nothing when there are none.
std::optional<PixelRect> NonZeroBounds(const Raster& mask);

} // namespace platform
