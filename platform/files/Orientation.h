// Pictures stored turned or mirrored, as the EXIF orientation tag (1 to 8) describes them,
// turned upright.
#pragma once

#include "Raster.h"

namespace platform {

// Whether the upright picture has the stored height as its width (orientations 5 to 8).
bool SwapsSides(int orientation);

// The stored pixels turned upright; orientation 1, or a value outside 1 to 8, keeps them as they are.
Raster Upright(Raster stored, int orientation);

} // namespace platform
