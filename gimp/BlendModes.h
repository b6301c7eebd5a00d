// GIMP's layer mode for the blend mode of an OpenRaster layer.
#pragma once

#include <libgimp/gimp.h>

#include <string_view>

namespace gimpplugin {

// Normal for an operation GIMP has no mode for.
GimpLayerMode LayerModeFor(std::string_view compositeOp);

} // namespace gimpplugin
