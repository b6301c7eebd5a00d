/*
 * Reads an OpenRaster archive back into a ResultImage. ReadOpenRaster opens the zip and parses
 * stack.xml with GLib's markup parser. The parser's start-element callback fills a shared
 * StackParse with the image's size and resolution, and adds one layer and its PNG entry name for
 * each layer element. Each named PNG is then decoded through libvips into raw samples, and the
 * layer list is reversed so it runs bottom first. Problems surface as std::runtime_error;
 * exceptions raised inside the callback are turned into a GError first, so they never cross the C
 * parser.
 */
#include "OpenRasterResult.h"

#include "VipsImage.h"
#include "ZipReader.h"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace gimpplugin {
namespace {

// Holds the parse state shared between ParseStack and StartElement. Index i of sources is the PNG
// entry for layer i, and ReadOpenRaster relies on that pairing when it decodes.
struct StackParse {
    ResultImage image;
    std::vector<std::string> sources; // of image.layers, top first as the stack lists them
};

// Parses with g_ascii_strtod, which ignores the locale, so "1.5" reads the same under a
// decimal-comma locale. Empty text and trailing characters are rejected: "72dpi" stops at 'd' and
// throws, naming the attribute.
double Number(const char* text, const char* attribute)
{
    char* end = nullptr;
    const double value = g_ascii_strtod(text, &end);
    if (end == text || *end != '\0')
        throw std::runtime_error(std::string("stack.xml: ") + attribute + "=\"" + text + "\" is not a number");
    return value;
}

// One element of stack.xml: the image's size and resolution, or one layer.
void StartElement(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar** values,
    gpointer data, GError** error)
{
    // The user data is the StackParse that ParseStack handed to g_markup_parse_context_new.
    auto& parse = *static_cast<StackParse*>(data);
    try {
        // Only w, h and xres are read; other attributes and other elements are passed over. A
        // missing w or h stays 0 and is caught later in ParseStack. The int casts truncate, so
        // w="640.9" gives 640.
        if (std::strcmp(element, "image") == 0) {
            for (int i = 0; names[i] != nullptr; ++i) {
                const std::string name = names[i];
                if (name == "w")
                    parse.image.width = static_cast<int>(Number(values[i], names[i]));
                else if (name == "h")
                    parse.image.height = static_cast<int>(Number(values[i], names[i]));
                else if (name == "xres")
                    parse.image.resolution = Number(values[i], names[i]);
            }
        } else if (std::strcmp(element, "layer") == 0) {
            ResultLayer layer;
            // The default for a layer without a composite-op attribute.
            layer.compositeOp = "svg:src-over";
            std::string source;
            for (int i = 0; names[i] != nullptr; ++i) {
                const std::string name = names[i];
                if (name == "name")
                    layer.name = values[i];
                else if (name == "src")
                    source = values[i];
                else if (name == "opacity")
                    layer.opacity = std::clamp(Number(values[i], names[i]), 0.0, 1.0);
                else if (name == "visibility")
                    layer.visible = std::strcmp(values[i], "hidden") != 0;
                else if (name == "composite-op")
                    layer.compositeOp = values[i];
                else if (name == "x")
                    layer.x = static_cast<int>(Number(values[i], names[i]));
                else if (name == "y")
                    layer.y = static_cast<int>(Number(values[i], names[i]));
            }
            // Without src there is no PNG to decode for the layer.
            if (source.empty())
                throw std::runtime_error("stack.xml: a layer without its src");
            // Layers and sources grow together so their indices stay matched.
            parse.image.layers.push_back(std::move(layer));
            parse.sources.push_back(source);
        }
    } catch (const std::exception& problem) {
        // The GError makes GMarkup stop, and g_markup_parse_context_parse returns false with this
        // message, which ParseStack rethrows.
        g_set_error_literal(error, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, problem.what());
    }
}

StackParse ParseStack(const std::vector<uint8_t>& xml)
{
    StackParse parse;
    // Only start elements are handled; text, end elements and passthrough are ignored.
    const GMarkupParser parser {StartElement, nullptr, nullptr, nullptr, nullptr};
    GMarkupParseContext* context = g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &parse, nullptr);
    GError* error = nullptr;
    // end_parse runs only after a successful parse; it reports a document cut short, such as an
    // unclosed element.
    const bool parsed = g_markup_parse_context_parse(context, reinterpret_cast<const gchar*>(xml.data()),
                            static_cast<gssize>(xml.size()), &error)
        && g_markup_parse_context_end_parse(context, &error);
    g_markup_parse_context_free(context);
    if (!parsed) {
        // Whenever parsed is false, one of the two calls has set error.
        const std::string reason = error->message;
        g_error_free(error);
        throw std::runtime_error("stack.xml: " + reason);
    }
    // Checked after the whole document is read, so a missing image element or a missing w or h is
    // also caught.
    if (parse.image.width <= 0 || parse.image.height <= 0)
        throw std::runtime_error("stack.xml: the image has no size");
    // Written as a negated test so a NaN resolution falls back to 72, as zero and negative values
    // do.
    if (!(parse.image.resolution > 0))
        parse.image.resolution = 72.0;
    return parse;
}

// libvips detects the format from the buffer. Only 8- or 16-bit unsigned images with 1 to 4 bands
// pass the check. The samples are copied out of libvips' memory, which is then released with
// g_free.
LayerPixels DecodePng(const std::vector<uint8_t>& png, const std::string& name)
{
    EnsureVips();
    const VipsImagePtr image(vips_image_new_from_buffer(png.data(), png.size(), "", nullptr));
    if (!image)
        throw std::runtime_error(name + ": " + TakeVipsError());
    if ((image->BandFmt != VIPS_FORMAT_UCHAR && image->BandFmt != VIPS_FORMAT_USHORT) || image->Bands < 1
        || image->Bands > 4)
        throw std::runtime_error(name + ": not an 8- or 16-bit gray or RGB image");
    LayerPixels pixels;
    pixels.width = image->Xsize;
    pixels.height = image->Ysize;
    pixels.bands = image->Bands;
    pixels.depth = image->BandFmt == VIPS_FORMAT_USHORT ? 16 : 8;
    std::size_t size = 0;
    // Renders the whole image into one buffer of band-interleaved samples; size receives its byte
    // count.
    void* memory = vips_image_write_to_memory(image.get(), &size);
    if (memory == nullptr)
        throw std::runtime_error(name + ": " + TakeVipsError());
    pixels.bytes.assign(static_cast<uint8_t*>(memory), static_cast<uint8_t*>(memory) + size);
    g_free(memory);
    return pixels;
}

} // namespace

ResultImage ReadOpenRaster(const std::string& path)
{
    // The constructor reads the archive whole; Read throws for a missing or damaged entry.
    const ZipReader archive(path);
    StackParse parse = ParseStack(archive.Read("stack.xml"));
    // Decoding runs in stack order, so sources[i] still belongs to layers[i].
    for (std::size_t i = 0; i < parse.image.layers.size(); ++i)
        parse.image.layers[i].pixels = DecodePng(archive.Read(parse.sources[i]), parse.sources[i]);
    // stack.xml lists layers top first, and the reversal makes them bottom first. For example, a
    // stack listing "sharpen" then "base" yields the layers base, sharpen.
    std::reverse(parse.image.layers.begin(), parse.image.layers.end());
    return std::move(parse.image);
}

} // namespace gimpplugin
