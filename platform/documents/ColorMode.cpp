/*
 * Maps each colour mode to the number of colour channels compositing uses for it, and to a display
 * name.
 */
#include "Document.h"

namespace platform {

int ColorChannels(ColorMode mode)
{
    switch (mode) {
    case ColorMode::Grayscale: return 1;
    case ColorMode::RGB: return 3;
    case ColorMode::CMYK: return 4;
    case ColorMode::Lab: return 3;
    case ColorMode::Bitmap:
    case ColorMode::Indexed:
    case ColorMode::Multichannel:
    case ColorMode::Duotone: return 0;
    }
    // A value outside the enumerators also gets 0, so callers treat it like a mode without a plain
    // layout.
    return 0;
}

const char* ColorModeName(ColorMode mode)
{
    switch (mode) {
    case ColorMode::Bitmap: return "Bitmap";
    case ColorMode::Grayscale: return "Grayscale";
    case ColorMode::Indexed: return "Indexed";
    case ColorMode::RGB: return "RGB";
    case ColorMode::CMYK: return "CMYK";
    case ColorMode::Lab: return "Lab";
    case ColorMode::Multichannel: return "Multichannel";
    case ColorMode::Duotone: return "Duotone";
    }
    // Reached only for a value outside the enumerators.
    return "Unknown";
}

} // namespace platform
