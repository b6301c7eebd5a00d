// Pixels between libvips images and Rasters, converted a row at a time.
#pragma once

#include "Document.h"
#include "VipsSupport.h"

namespace platform {

// libvips keeps resolutions in pixels per millimetre; documents in pixels per inch.
constexpr double kMillimetresPerInch = 25.4;

// The samples of an 8-bit (uchar) or 16-bit (ushort) image as the levels k / 255 or k / 65535,
// channels as the image has them. Decodes a strip of rows at a time, top to bottom; throws
// with the image library's reason when decoding fails (a truncated or damaged file).
Raster RasterFromVips(VipsImage* image);

// A three-band float CIE Lab image in the encoding of Lab documents, at the levels of `depth`:
// L / 100, (a + 128) / 255 and (b + 128) / 255.
Raster LabRasterFromVips(VipsImage* image, int depth);

// How an RGB or Grayscale image of `depth` bits is written; throws std::runtime_error for the
// modes that image files are not written in.
VipsInterpretation SavedInterpretation(ColorMode mode, int depth);

// A memory image of 8 or 16 bits per sample holding the raster's samples rounded to the
// nearest level (values outside 0..1 are clipped), at `resolution` pixels per inch.
VipsImagePtr VipsFromRaster(
    const Raster& raster, int depth, VipsInterpretation interpretation, double resolution);

} // namespace platform
