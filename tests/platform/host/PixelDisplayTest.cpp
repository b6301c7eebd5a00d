// The host's pixel display: a plug-in's pixel map drawn into a cairo context.
#include "PixelDisplay.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using platform::DisplayPixels;

// Six pixels square, larger than the 2 x 2 map, so the pixels beside and below what is drawn can
// be checked for still holding kBackground.
constexpr int kCanvas = 6;
// What the canvas holds before anything is drawn.
constexpr uint32_t kBackground = 0xFF102030;

// A canvas of kCanvas x kCanvas opaque pixels of kBackground, with its context.
class Canvas {
public:
    // The surface is declared first, so it is created before the context that is made from it; the
    // constructor ends by painting every pixel opaque kBackground.
    Canvas()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvas, kCanvas), cairo_surface_destroy)
        , cairo(cairo_create(surface.get()), cairo_destroy)
    {
        // Each channel is a byte of kBackground over 255, and the tests rely on this opaque paint
        // reading back through At as kBackground.
        cairo_set_source_rgb(cairo.get(), 0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0);
        cairo_paint(cairo.get());
    }

    // The pixel as 0xAARRGGBB.
    uint32_t At(int x, int y)
    {
        // Pending drawing must be flushed before the surface's memory is read directly.
        cairo_surface_flush(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        // Rows are the surface's stride apart, which may be more than four bytes a pixel; an
        // ARGB32 pixel is one native 32-bit word with premultiplied colour, so At(2, 0) is word 2
        // of the first row.
        return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface.get()))[x];
    }

    PIPlatformContext Context(PIRect32 destination) { return {cairo.get(), destination}; }

private:
    // Members are destroyed in reverse order, so the context goes before the surface it draws on.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo;
};

// Two by two RGBA pixels, rows 8 bytes apart: red, green / blue, white, with the
// transparencies 255, 0 / 128, 255.
const std::array<uint8_t, 16> kPixels = {
    255, 0, 0, 255, 0, 255, 0, 0, //
    0, 0, 255, 128, 255, 255, 255, 255, //
};

PSPixelMap Map(int planes, PSPixelMask* mask)
{
    // Rectangles are top, left, bottom, right, so the bounds are 2 rows by 2 columns; rows are 8
    // bytes apart, pixels planes bytes apart and each sample one byte.
    return {1, {0, 0, 2, 2}, plugInModeRGBColor, 8, planes, 1, const_cast<uint8_t*>(kPixels.data()), nullptr,
        mask, 0, 0};
}

TEST(PixelDisplayTest, DrawsThePixelsWithTheirTransparency)
{
    // Blue at transparency 128 over the background: 0x10 and 0x20 at 127/255, 0xFF
    // premultiplied to 128 plus 0x30 at 127/255.
    const uint32_t blueHalf = 0xFF000000 | (0x10 * 127 + 127) / 255 << 16 | (0x20 * 127 + 127) / 255 << 8
        | (128 + (0x30 * 127 + 127) / 255);
    // Traced with the background bytes: (16 * 127 + 127) / 255 = 8, (32 * 127 + 127) / 255 = 16
    // and 128 + (48 * 127 + 127) / 255 = 152, so blueHalf is 0xFF000000 | 8 << 16 | 16 << 8 | 152.
    struct Case {
        const char* what;
        int planes;
        bool masked;
        std::array<uint32_t, 4> expected; // (0,0), (1,0), (0,1), (1,1)
    };
    for (const Case& c : {
             // Without a mask the fourth byte of each pixel is not used as transparency, so even
             // green, whose fourth byte is 0, comes out opaque.
             Case {"RGB, no mask", 4, false, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
             Case {"the fourth plane as mask", 4, true, {0xFFFF0000, kBackground, blueHalf, 0xFFFFFFFF}},
         }) {
        Canvas canvas;
        // The mask reads byte 3 of each pixel, 4 bytes apart and 8 bytes a row, so the
        // transparencies 255, 0 / 128, 255 decide how much of each pixel covers the background.
        PSPixelMask mask {nullptr, const_cast<uint8_t*>(kPixels.data()) + 3, 8, 4, 0};
        const PSPixelMap map = Map(c.planes, c.masked ? &mask : nullptr);
        const PIPlatformContext context = canvas.Context({0, 0, kCanvas, kCanvas});
        ASSERT_EQ(DisplayPixels(&map, &map.bounds, 0, 0, &context), piNoErr) << c.what;
        EXPECT_EQ(canvas.At(0, 0), c.expected[0]) << c.what;
        EXPECT_EQ(canvas.At(1, 0), c.expected[1]) << c.what;
        EXPECT_EQ(canvas.At(0, 1), c.expected[2]) << c.what;
        EXPECT_EQ(canvas.At(1, 1), c.expected[3]) << c.what;
        EXPECT_EQ(canvas.At(2, 0), kBackground) << c.what << ": nothing beside the map";
    }
}

TEST(PixelDisplayTest, PlacesThePartAskedForInTheDestinationAndClipsToIt)
{
    Canvas canvas;
    const PSPixelMap map = Map(4, nullptr);
    // The right column of the map, one row down and two columns right of a destination
    // whose top left is (1, 1) and which ends before the map's second row.
    const PIRect32 part {0, 1, 2, 2};
    // The part spans rows 0 to 2 and columns 1 to 2; the destination starts at x 1, y 1 and ends
    // before y 3.
    const PIPlatformContext context = canvas.Context({1, 1, 3, 6});
    // The offsets are a row then a column: the part's top left, green, lands at x 1 + 2 = 3 and y
    // 1 + 1 = 2, and its second row, white, would land on y 3, where the destination ends.
    ASSERT_EQ(DisplayPixels(&map, &part, 1, 2, &context), piNoErr);
    EXPECT_EQ(canvas.At(3, 2), 0xFF00FF00u) << "green, the map's (1, 0)";
    EXPECT_EQ(canvas.At(3, 3), kBackground) << "white falls outside the destination";
    // Column 0 of the map is not in the part, so nothing lands left of green.
    EXPECT_EQ(canvas.At(2, 2), kBackground);
    EXPECT_EQ(canvas.At(1, 1), kBackground);
}

TEST(PixelDisplayTest, GrayMapsAreDrawnGray)
{
    Canvas canvas;
    const std::array<uint8_t, 2> gray = {0x40, 0xC0};
    // One row of two pixels, one byte each and two bytes a row; each level comes out with the same
    // value in red, green and blue.
    const PSPixelMap map {1, {0, 0, 1, 2}, plugInModeGrayScale, 2, 1, 1, const_cast<uint8_t*>(gray.data()),
        nullptr, nullptr, 0, 0};
    const PIPlatformContext context = canvas.Context({0, 0, kCanvas, kCanvas});
    ASSERT_EQ(DisplayPixels(&map, &map.bounds, 0, 0, &context), piNoErr);
    EXPECT_EQ(canvas.At(0, 0), 0xFF404040u);
    EXPECT_EQ(canvas.At(1, 0), 0xFFC0C0C0u);
}

TEST(PixelDisplayTest, RefusesWhatItCannotDrawAndDrawsNothing)
{
    struct Case {
        const char* what;
        PSPixelMap map;
        PIRect32 part;
        bool context;
    };
    const PSPixelMap good = Map(4, nullptr);
    PSPixelMap version2 = good;
    version2.version = 2;
    PSPixelMap noPixels = good;
    noPixels.baseAddr = nullptr;
    PSPixelMap twoPlanes = good;
    twoPlanes.colBytes = 2;
    PSPixelMap wideSamples = good;
    wideSamples.planeBytes = 2;
    PSPixelMap cmyk = good;
    cmyk.imageMode = plugInModeCMYKColor;
    for (const Case& c : {
             // Each case differs from good in one field: a version other than 1, no pixel data, a
             // 2-byte step between RGB pixels, 2-byte samples, CMYK mode, a part whose bottom of 3
             // passes the map's 2 rows, or no context.
             Case {"version 2", version2, good.bounds, true},
             Case {"no pixels", noPixels, good.bounds, true},
             Case {"RGB of two bytes a pixel", twoPlanes, good.bounds, true},
             Case {"two-byte samples", wideSamples, good.bounds, true},
             Case {"CMYK", cmyk, good.bounds, true},
             Case {"a part beyond the map", good, {0, 0, 3, 2}, true},
             Case {"no context", good, good.bounds, false},
         }) {
        Canvas canvas;
        const PIPlatformContext context = canvas.Context({0, 0, kCanvas, kCanvas});
        EXPECT_EQ(DisplayPixels(&c.map, &c.part, 0, 0, c.context ? &context : nullptr), piParamErr) << c.what;
        // Pixel (0, 0) would be red had anything been drawn before the refusal.
        EXPECT_EQ(canvas.At(0, 0), kBackground) << c.what;
    }
}

} // namespace
