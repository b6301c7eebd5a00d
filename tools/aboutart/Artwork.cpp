/*
 * Draws the About pictures with cairo onto a fixed-size RGB image surface. Render paints the
 * gradient background, runs a drawing callback on the same context, and then copies the surface
 * row by row into a packed pixel vector. DrawAbout and DrawAltAbout differ only in their
 * callbacks, which place the aperture mark and the lines of text.
 */
#include "Artwork.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0)
{
    // Each channel byte of a 0xRRGGBB value is scaled to the range 0..1. For example, 0xE0A040
    // gives red 224/255, green 160/255 and blue 64/255.
    cairo_set_source_rgba(
        cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void Background(cairo_t* cr)
{
    // The gradient runs vertically over the whole picture height, so every row has a single
    // colour.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kAboutHeight);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0x1d / 255.0, 0x27 / 255.0, 0x33 / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0x33 / 255.0, 0x42 / 255.0, 0x52 / 255.0);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
}

// An aperture: a ring with six blades, centred at (x, y).
void Mark(cairo_t* cr, double x, double y, double radius, uint32_t accent)
{
    SetColor(cr, accent);
    cairo_set_line_width(cr, radius * 0.12);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, radius * 0.07);
    for (int blade = 0; blade < 6; ++blade) {
        // The six blades are spaced 60 degrees apart around the centre.
        const double angle = blade * M_PI / 3;
        const double inner = radius * 0.38;
        cairo_move_to(cr, x + inner * std::cos(angle), y + inner * std::sin(angle));
        // Each blade runs from 0.38 of the radius out to the ring, 0.9 radians further round,
        // which slants it.
        cairo_line_to(cr, x + radius * std::cos(angle + 0.9), y + radius * std::sin(angle + 0.9));
        cairo_stroke(cr);
    }
}

// Draws text at (x, y), made smaller when it would not fit before the right margin.
void Text(cairo_t* cr, double x, double y, double size, bool bold, uint32_t rgb, const std::string& text)
{
    constexpr double kMargin = 14;
    cairo_select_font_face(
        cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The text is shrunk in proportion to the room left. For example, at x 198 the room is 504 -
    // 14 - 198 = 292, so a 17-point line measuring 350 is redrawn at about 14.2 points.
    const double room = kAboutWidth - kMargin - x;
    if (extents.x_advance > room)
        cairo_set_font_size(cr, size * room / extents.x_advance);
    SetColor(cr, rgb);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

template <typename Draw> std::vector<uint32_t> Render(Draw draw)
{
    Surface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kAboutWidth, kAboutHeight), cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    Background(cr.get());
    draw(cr.get());
    // Flushing makes cairo finish its drawing before the raw data is read.
    cairo_surface_flush(surface.get());
    std::vector<uint32_t> pixels(static_cast<std::size_t>(kAboutWidth) * kAboutHeight);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // The surface stride can be wider than width × 4 bytes, so rows are copied one at a time
    // instead of in a single block.
    for (int y = 0; y < kAboutHeight; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * kAboutWidth],
            data + static_cast<std::ptrdiff_t>(y) * stride, kAboutWidth * sizeof(uint32_t));
    return pixels;
}

} // namespace

std::vector<uint32_t> DrawAbout(const AboutText& text)
{
    return Render([&](cairo_t* cr) {
        Mark(cr, 104, 108, 62, text.accent);
        Text(cr, 196, 100, 46, true, 0xFFFFFF, "Dozerid");
        Text(cr, 198, 134, 17, false, 0xC8D2DC, text.title);
        Text(cr, 198, 188, 12, false, 0x8FA0B0, "Norvane");
    });
}

std::vector<uint32_t> DrawAltAbout(const AboutText& text)
{
    return Render([&](cairo_t* cr) {
        Mark(cr, 452, 52, 30, text.accent);
        Text(cr, 28, 46, 22, true, 0xFFFFFF, "Dozerid");
        double y = 84;
        for (const std::string& line : text.credits) {
            Text(cr, 28, y, 13, false, 0xC8D2DC, line);
            // Credit lines sit 22 pixels apart, starting at y 84.
            y += 22;
        }
    });
}
