#include "BlendModes.h"

namespace gimpplugin {
namespace {

struct CompositeOpMode {
    const char* compositeOp;
    GimpLayerMode mode;
};

// The separable modes by name; hue, saturation, colour and luminosity as GIMP's modes that
// keep the lightness of the layer below (LCH) or take the layer's luminance.
constexpr CompositeOpMode kModes[] = {
    {"svg:src-over", GIMP_LAYER_MODE_NORMAL},
    {"svg:multiply", GIMP_LAYER_MODE_MULTIPLY},
    {"svg:screen", GIMP_LAYER_MODE_SCREEN},
    {"svg:overlay", GIMP_LAYER_MODE_OVERLAY},
    {"svg:darken", GIMP_LAYER_MODE_DARKEN_ONLY},
    {"svg:lighten", GIMP_LAYER_MODE_LIGHTEN_ONLY},
    {"svg:color-dodge", GIMP_LAYER_MODE_DODGE},
    {"svg:color-burn", GIMP_LAYER_MODE_BURN},
    {"svg:hard-light", GIMP_LAYER_MODE_HARDLIGHT},
    {"svg:soft-light", GIMP_LAYER_MODE_SOFTLIGHT},
    {"svg:difference", GIMP_LAYER_MODE_DIFFERENCE},
    {"svg:exclusion", GIMP_LAYER_MODE_EXCLUSION},
    {"svg:hue", GIMP_LAYER_MODE_LCH_HUE},
    {"svg:saturation", GIMP_LAYER_MODE_LCH_CHROMA},
    {"svg:color", GIMP_LAYER_MODE_LCH_COLOR},
    {"svg:luminosity", GIMP_LAYER_MODE_LUMINANCE},
};

} // namespace

GimpLayerMode LayerModeFor(std::string_view compositeOp)
{
    for (const CompositeOpMode& entry : kModes) {
        if (compositeOp == entry.compositeOp)
            return entry.mode;
    }
    return GIMP_LAYER_MODE_NORMAL;
}

} // namespace gimpplugin
