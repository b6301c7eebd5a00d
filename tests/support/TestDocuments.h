// Small documents built in memory for the host's tests.
#pragma once

#include "Document.h"

#include <functional>

namespace platform {

// A one-layer document whose sample (x, y, channel) is sample(x, y, channel), levels
// of the depth (0..255 or 0..65535). A background layer unless withAlpha.
Document MakeDocument(int width, int height, ColorMode mode, int depth,
    const std::function<int(int x, int y, int channel)>& sample, bool withAlpha = false);

} // namespace platform
