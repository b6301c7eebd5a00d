// The engine's result as it saves it with its layers: an OpenRaster file (a zip of stack.xml
// and one PNG per layer), read back into layers with their names, opacity, visibility and
// blend modes.
#pragma once

#include "LayerPixels.h"

#include <string>
#include <vector>

namespace gimpplugin {

struct ResultLayer {
    std::string name;
    double opacity = 1.0; // 0 to 1
    bool visible = true;
    std::string compositeOp; // as OpenRaster names it, "svg:src-over" ...
    int x = 0;
    int y = 0;
    LayerPixels pixels;
};

struct ResultImage {
    int width = 0;
    int height = 0;
    double resolution = 72.0; // pixels per inch
    std::vector<ResultLayer> layers; // bottom first
};

// Throws std::runtime_error naming what is wrong with the file.
ResultImage ReadOpenRaster(const std::string& path);

} // namespace gimpplugin
