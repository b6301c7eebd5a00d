/*
 * Brings a ResultImage into the GIMP image around the handed layer, inside one undo group.
 * FitImageToResult first scales the image and sets its resolution to match the result. It then
 * records the handed layer's parent, stack position and offsets. Each result layer is created at
 * that position with its pixels, mode, opacity, perceptual blending, visibility and, with a
 * selection, a mask. The bottom result layer is skipped when SamePixels finds it identical to what
 * was handed in.
 */
#include "ResultImport.h"

#include "BlendModes.h"
#include "LayerReader.h"

#include <libgimp/gimp.h>

#include <cmath>

namespace gimpplugin {
namespace {

// Resolutions within a thousandth of a pixel per inch count as equal, so tiny floating-point
// differences do not reset the image's resolution.
constexpr double kResolutionTolerance = 1e-3;

// The handed layer after the image took the result's size: its offsets scaled with it.
struct Placement {
    gint32 parent;
    // Inserting at this index puts a new layer directly above the handed one. Each later insert at
    // the same index lands above the previous new layer, which is why result layers are added
    // bottom first.
    gint position;
    gint x;
    gint y;
};

// The scale factors compare the result with the handed layer, but they are applied to the whole
// image so the other layers follow. Example: a 1000x800 layer returning as 2000x1600 in a 1200x900
// image scales the image to 2400x1800.
Placement FitImageToResult(const ResultImage& result, const HandedLayer& handed)
{
    const int handedWidth = handed.pixels.width;
    const int handedHeight = handed.pixels.height;
    if (result.width != handedWidth || result.height != handedHeight) {
        const double xScale = static_cast<double>(result.width) / handedWidth;
        const double yScale = static_cast<double>(result.height) / handedHeight;
        gimp_image_scale(handed.image, static_cast<gint>(std::lround(gimp_image_width(handed.image) * xScale)),
            static_cast<gint>(std::lround(gimp_image_height(handed.image) * yScale)));
    }
    if (std::abs(result.resolution - handed.resolution) > kResolutionTolerance)
        gimp_image_set_resolution(handed.image, result.resolution, result.resolution);
    // Read after the scaling, so the position and offsets are those of the scaled image.
    Placement placement {gimp_item_get_parent(handed.layer), gimp_image_get_item_position(handed.image, handed.layer),
        0, 0};
    gimp_drawable_offsets(handed.layer, &placement.x, &placement.y);
    return placement;
}

void SetPixels(gint32 layer, const LayerPixels& pixels)
{
    // Fills the layer's rectangle from its origin; AddLayer created the layer at the pixels' size.
    // GEGL converts from the given format into the buffer's own format.
    GeglBuffer* buffer = gimp_drawable_get_buffer(layer);
    const GeglRectangle whole {0, 0, pixels.width, pixels.height};
    gegl_buffer_set(buffer, &whole, 0, EngineFormat(layer, pixels.bands, pixels.depth), pixels.bytes.data(),
        GEGL_AUTO_ROWSTRIDE);
    // Flushes so GIMP sees the written data before the buffer is released.
    gegl_buffer_flush(buffer);
    g_object_unref(buffer);
}

// Blending and compositing on non-linear values, as the engine blends. Modes whose spaces are
// fixed keep them; GIMP refuses the change for those, which is not an error here.
void BlendAsTheEngine(gint32 layer)
{
    // With the plug-in handler, a refused call returns an error that is ignored here. The internal
    // handler is restored afterwards so later calls report as before.
    gimp_plugin_set_pdb_error_handler(GIMP_PDB_ERROR_HANDLER_PLUGIN);
    gimp_layer_set_blend_space(layer, GIMP_LAYER_COLOR_SPACE_RGB_PERCEPTUAL);
    gimp_layer_set_composite_space(layer, GIMP_LAYER_COLOR_SPACE_RGB_PERCEPTUAL);
    gimp_plugin_set_pdb_error_handler(GIMP_PDB_ERROR_HANDLER_INTERNAL);
}

void AddLayer(const ResultLayer& source, const HandedLayer& handed, const Placement& placement)
{
    // The new layer always has alpha, gray for a gray image and RGB otherwise.
    const GimpImageType type = gimp_image_base_type(handed.image) == GIMP_GRAY ? GIMP_GRAYA_IMAGE : GIMP_RGBA_IMAGE;
    // Opacity goes from 0 to 1 into GIMP's percent: 0.35 becomes 35.
    const gint32 layer = gimp_layer_new(handed.image, source.name.c_str(), source.pixels.width,
        source.pixels.height, type, source.opacity * 100.0, LayerModeFor(source.compositeOp));
    gimp_image_insert_layer(handed.image, layer, placement.parent, placement.position);
    // The result layer's offsets are added to the handed layer's offsets.
    gimp_layer_set_offsets(layer, placement.x + source.x, placement.y + source.y);
    SetPixels(layer, source.pixels);
    BlendAsTheEngine(layer);
    gimp_item_set_visible(layer, source.visible);
    // The mask comes from the current selection, so the layer shows only where the selection was.
    if (!gimp_selection_is_empty(handed.image))
        gimp_layer_add_mask(layer, gimp_layer_create_mask(layer, GIMP_ADD_MASK_SELECTION));
}

} // namespace

// Colour samples are compared first, then alpha; a missing alpha channel is compared as MaxSample,
// so RGB and an RGBA layer with full alpha can match. Only the colour band counts must agree, but
// the depths must be the same, so 8- and 16-bit copies of one image differ.
bool SamePixels(const LayerPixels& result, const LayerPixels& handed)
{
    if (result.width != handed.width || result.height != handed.height || result.depth != handed.depth
        || result.ColorBands() != handed.ColorBands())
        return false;
    // The pixel count is computed in size_t so width times height cannot overflow int.
    const std::size_t pixels = static_cast<std::size_t>(result.width) * result.height;
    const int colors = result.ColorBands();
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
        for (int band = 0; band < colors; ++band) {
            if (result.Sample(pixel * result.bands + band) != handed.Sample(pixel * handed.bands + band))
                return false;
        }
        const unsigned resultAlpha = result.Alpha() ? result.Sample(pixel * result.bands + colors) : result.MaxSample();
        const unsigned handedAlpha = handed.Alpha() ? handed.Sample(pixel * handed.bands + colors) : handed.MaxSample();
        if (resultAlpha != handedAlpha)
            return false;
    }
    return true;
}

void ImportResult(const ResultImage& result, const HandedLayer& handed)
{
    // One undo then removes the scaling, the resolution change and every added layer.
    gimp_image_undo_group_start(handed.image);
    const Placement placement = FitImageToResult(result, handed);
    for (std::size_t index = 0; index < result.layers.size(); ++index) {
        const ResultLayer& layer = result.layers[index];
        // Index 0 is the bottom result layer, which stands for the handed layer. It is added only
        // when the effect changed it; every layer above it is always added.
        if (index > 0 || !SamePixels(layer.pixels, handed.pixels))
            AddLayer(layer, handed, placement);
    }
    gimp_image_undo_group_end(handed.image);
}

} // namespace gimpplugin
