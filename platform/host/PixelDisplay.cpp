/*
 * Copies a rectangle of a plug-in pixel map into a new cairo ARGB32 image surface, turning gray or
 * RGB bytes and an optional mask byte into premultiplied pixels, then paints that surface into the
 * caller's cairo context. ValidMap and Inside reject bad input before anything is allocated, and a
 * unique_ptr owns the surface so each return destroys it. Painting is clipped to the context's
 * destination rectangle inside save/restore, so the clip does not stay on the caller's context.
 */
#include "PixelDisplay.h"

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace platform {

namespace {

// Only version 1 maps with one byte per plane pass; colBytes may exceed the channels read, so
// padded pixels such as four-byte RGB are accepted.
bool ValidMap(const PSPixelMap* map)
{
    return map != nullptr && map->version == 1 && map->baseAddr != nullptr && map->planeBytes == 1
        && ((map->imageMode == plugInModeRGBColor && map->colBytes >= 3)
            || (map->imageMode == plugInModeGrayScale && map->colBytes >= 1))
        && map->rowBytes > 0;
}

// Also requires inner to be non-inverted, so the width and height computed from it are never
// negative.
bool Inside(const PIRect32& inner, const PIRect32& outer)
{
    return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom
        && inner.right <= outer.right && inner.top <= inner.bottom && inner.left <= inner.right;
}

} // namespace

PIErr DisplayPixels(const PSPixelMap* source, const PIRect32* srcRect, int32_t dstRow, int32_t dstCol,
    const PIPlatformContext* context)
{
    if (!ValidMap(source) || srcRect == nullptr || context == nullptr || context->cairoContext == nullptr
        || !Inside(*srcRect, source->bounds))
        return piParamErr;
    const int width = srcRect->right - srcRect->left;
    const int height = srcRect->bottom - srcRect->top;
    if (width == 0 || height == 0)
        return piNoErr;

    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return piMemFullErr;
    // Flushing before writing the data directly and marking dirty afterwards is what cairo
    // requires for direct pixel access.
    cairo_surface_flush(surface.get());
    unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const bool rgb = source->imageMode == plugInModeRGBColor;
    const PSPixelMask* mask = source->masks;

    for (int y = 0; y < height; ++y) {
        const int row = srcRect->top - source->bounds.top + y;
        const auto* in = static_cast<const uint8_t*>(source->baseAddr)
            + static_cast<std::ptrdiff_t>(row) * source->rowBytes;
        const uint8_t* alphaRow = mask != nullptr
            ? static_cast<const uint8_t*>(mask->maskData) + static_cast<std::ptrdiff_t>(row) * mask->rowBytes
            : nullptr;
        // Rows are addressed by cairo's stride, which can exceed width times four.
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const int column = srcRect->left - source->bounds.left + x;
            const uint8_t* sample = in + static_cast<std::ptrdiff_t>(column) * source->colBytes;
            // The mask is indexed by the same row and column as the pixel map, so it must cover
            // the same bounds; only the mask source->masks points to is read.
            const uint32_t alpha
                = alphaRow != nullptr ? alphaRow[static_cast<std::ptrdiff_t>(column) * mask->colBytes] : 255;
            // Gray maps repeat sample[0] in all three channels. Premultiplying rounds: red 200
            // with alpha 128 gives (25600 + 127) / 255 = 100, and alpha 255 leaves each value
            // unchanged.
            const uint32_t r = sample[0];
            const uint32_t g = rgb ? sample[1] : sample[0];
            const uint32_t b = rgb ? sample[2] : sample[0];
            // cairo wants premultiplied samples.
            out[x] = alpha << 24 | (r * alpha + 127) / 255 << 16 | (g * alpha + 127) / 255 << 8
                | (b * alpha + 127) / 255;
        }
    }
    cairo_surface_mark_dirty(surface.get());

    auto* cairo = static_cast<cairo_t*>(context->cairoContext);
    const PIRect32& destination = context->destination;
    cairo_save(cairo);
    cairo_rectangle(cairo, destination.left, destination.top, destination.right - destination.left,
        destination.bottom - destination.top);
    cairo_clip(cairo);
    // dstCol offsets in x and dstRow in y from the destination's top left.
    cairo_set_source_surface(cairo, surface.get(), destination.left + dstCol, destination.top + dstRow);
    cairo_paint(cairo);
    cairo_restore(cairo);
    return piNoErr;
}

} // namespace platform
