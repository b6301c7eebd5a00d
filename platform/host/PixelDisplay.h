// The host's pixel display: draws a plug-in's pixel map into a cairo context.
#pragma once

#include "PIGeneral.h"

namespace platform {

// Draws srcRect of source (RGB or grayscale, one byte per plane; the first mask, if
// any, as transparency) with its top left at (dstRow, dstCol) of the context's
// destination rectangle, clipped to that rectangle.
PIErr DisplayPixels(const PSPixelMap* source, const PIRect32* srcRect, int32_t dstRow, int32_t dstCol,
    const PIPlatformContext* context);

} // namespace platform
