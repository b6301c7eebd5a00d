/*
 * Gathers what the engine is handed from GIMP: the layer's pixels, which GEGL converts into an 8-
 * or 16-bit non-linear babl format in the drawable's own colour space, and the image's resolution,
 * ICC profile and EXIF block. HandoverDepth picks the depth that ReadLayerPixels passes on to
 * EngineFormat.
 */
#include "LayerReader.h"

#include <libgimp/gimp.h>

#include <gexiv2/gexiv2.h>

#include <stdexcept>
#include <string>

namespace gimpplugin {

int HandoverDepth(gint32 image)
{
    return gimp_image_get_precision(image) == GIMP_PRECISION_U8_GAMMA ? 8 : 16;
}

const Babl* EngineFormat(gint32 drawable, int bands, int depth)
{
    static const char* const kBandNames[] = {"Y'", "Y'A", "R'G'B'", "R'G'B'A"};
    // bands must be 1 to 4 to index the names; for example, 4 bands at 16 bits gives "R'G'B'A
    // u16".
    const std::string name = std::string(kBandNames[bands - 1]) + (depth == 16 ? " u16" : " u8");
    return babl_format_with_space(name.c_str(), gimp_drawable_get_format(drawable));
}

LayerPixels ReadLayerPixels(gint32 layer, int depth)
{
    LayerPixels pixels;
    pixels.width = gimp_drawable_width(layer);
    pixels.height = gimp_drawable_height(layer);
    // Gray with alpha gives 2 bands and RGB with alpha gives 4; a 100x50 RGBA layer at 16 bits
    // then needs 100*50*4*2 = 40000 bytes.
    pixels.bands = (gimp_drawable_is_gray(layer) ? 1 : 3) + (gimp_drawable_has_alpha(layer) ? 1 : 0);
    pixels.depth = depth;
    pixels.bytes.resize(pixels.SampleCount() * pixels.BytesPerSample());
    GeglBuffer* buffer = gimp_drawable_get_buffer(layer);
    const GeglRectangle whole {0, 0, pixels.width, pixels.height};
    gegl_buffer_get(buffer, &whole, 1.0, EngineFormat(layer, pixels.bands, depth), pixels.bytes.data(),
        GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    g_object_unref(buffer);
    return pixels;
}

ImageFacts ReadImageFacts(gint32 image)
{
    ImageFacts facts;
    gdouble xResolution = 0;
    gdouble yResolution = 0;
    // Only the horizontal resolution is used; a failed call or a zero value keeps the 72 ppi
    // default.
    if (gimp_image_get_resolution(image, &xResolution, &yResolution) && xResolution > 0)
        facts.resolution = xResolution;

    if (GimpColorProfile* profile = gimp_image_get_color_profile(image)) {
        gsize size = 0;
        const guint8* data = gimp_color_profile_get_icc_profile(profile, &size);
        facts.iccProfile.assign(data, data + size);
        g_object_unref(profile);
    }

    if (GimpMetadata* metadata = gimp_image_get_metadata(image)) {
        GExiv2Metadata* exiv2 = GEXIV2_METADATA(metadata);
        if (gexiv2_metadata_has_exif(exiv2)) {
            GError* error = nullptr;
            // The EXIF block is exported in little-endian byte order.
            if (GBytes* block = gexiv2_metadata_get_exif_data(exiv2, GEXIV2_BYTE_ORDER_LITTLE, &error)) {
                gsize size = 0;
                const auto* data = static_cast<const uint8_t*>(g_bytes_get_data(block, &size));
                facts.exif.assign(data, data + size);
                g_bytes_unref(block);
            } else {
                // The EXIF block is one of the facts; without it the engine would offer the effects
                // for pictures that are not photographs.
                const std::string reason = error != nullptr ? error->message : "unknown reason";
                g_clear_error(&error);
                // The metadata is released before the throw, as it is on the normal path below.
                g_object_unref(metadata);
                throw std::runtime_error("the image's camera data (EXIF) could not be read: " + reason);
            }
        }
        g_object_unref(metadata);
    }
    return facts;
}

} // namespace gimpplugin
