// The file the engine is handed: the layer's pixels with the image's facts, written so that
// the dozerid program reads them as it reads any image file.
#pragma once

#include "LayerPixels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gimpplugin {

// What the effects' conditions look at besides the pixels.
struct ImageFacts {
    double resolution = 72.0; // pixels per inch
    std::vector<uint8_t> iccProfile; // empty: the image has no profile of its own
    std::vector<uint8_t> exif; // the EXIF block (its TIFF structure); empty: none
};

// Writes a PNG of the layer's depth (PNG keeps 16 bits, the colour profile, the resolution and
// the EXIF block). Throws std::runtime_error with the reason when it cannot be written.
void WriteEngineInput(const LayerPixels& pixels, const ImageFacts& facts, const std::string& path);

} // namespace gimpplugin
