/*
 * Saves a document as an OpenRaster zip archive. Everything that can fail before writing is done
 * first: the mode check, the flattened composite and the stack.xml text. The archive is then
 * filled under a temporary path that ReplaceFile puts in place. Entries are written in this order:
 * the mimetype, stack.xml, one PNG per layer, mergedimage.png with the document's metadata, and a
 * thumbnail. LayerSource ties each layer's src attribute in stack.xml to the name of its PNG
 * entry, so both must use the same index.
 */
#include "Composite.h"
#include "ImageFile.h"
#include "ImageMetadata.h"
#include "PITerms.h"
#include "ReplaceFile.h"
#include "Terminology.h"
#include "VipsRaster.h"
#include "VipsSupport.h"
#include "ZipWriter.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

namespace platform {
namespace {

// Bound for both sides of the thumbnail; with VIPS_SIZE_DOWN a composite already within 256 x 256
// keeps its size.
constexpr int kThumbnailSize = 256;
// Text of the uncompressed first entry, which identifies the archive's format to readers.
constexpr std::string_view kMimeType = "image/openraster";

struct CompositeOp {
    uint32_t blendMode;
    const char* name;
};

// Searched in order by CompositeOpName; a mode listed twice would use its first name.
constexpr CompositeOp kCompositeOps[] = {
    {enumNormal, "svg:src-over"},
    {enumMultiply, "svg:multiply"},
    {enumScreen, "svg:screen"},
    {enumOverlay, "svg:overlay"},
    {enumDarken, "svg:darken"},
    {enumLighten, "svg:lighten"},
    {enumColorDodge, "svg:color-dodge"},
    {enumColorBurn, "svg:color-burn"},
    {enumHardLight, "svg:hard-light"},
    {enumSoftLight, "svg:soft-light"},
    {enumDifference, "svg:difference"},
    {enumExclusion, "svg:exclusion"},
    {enumHue, "svg:hue"},
    {enumSaturation, "svg:saturation"},
    {enumColor, "svg:color"},
    {enumLuminosity, "svg:luminosity"},
};

// The format has no operation for the other blend modes; they are written as normal layers.
const char* CompositeOpName(uint32_t blendMode)
{
    // Linear search over the 16 entries.
    for (const CompositeOp& op : kCompositeOps) {
        if (op.blendMode == blendMode)
            return op.name;
    }
    // The same name as enumNormal, so unknown modes draw as normal layers.
    return "svg:src-over";
}

// Text for an XML attribute value in double quotes. Control characters, which XML 1.0 cannot
// hold, become spaces.
std::string XmlAttribute(const std::string& text)
{
    // Example: a"<b becomes a&quot;&lt;b.
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        // The cast keeps bytes of 0x80 and above, such as UTF-8 sequences, from reading as
        // negative and turning into spaces. Tabs and newlines do become spaces.
        default: escaped += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return escaped;
}

// std::to_chars ignores the locale, so the decimal point is always '.'. With 6 significant digits,
// 72.0 gives "72", 0.75 gives "0.75" and 1/3 gives "0.333333"; 32 bytes hold the longest result.
std::string Number(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr;
    return {buffer, end};
}

// Index 3 gives "data/3.png".
std::string LayerSource(std::size_t index)
{
    return "data/" + std::to_string(index) + ".png";
}

std::string StackXml(const DocumentContent& content)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<image version=\"0.0.5\" w=\""
        + std::to_string(content.width) + "\" h=\"" + std::to_string(content.height) + "\" xres=\""
        + Number(content.resolution) + "\" yres=\"" + Number(content.resolution) + "\">\n <stack>\n";
    // Writes content.layers from last to first; each layer keeps its own index in src. The index--
    // > 0 countdown stops at 0 without wrapping, and it writes nothing for an empty list.
    for (std::size_t index = content.layers.size(); index-- > 0;) {
        const Layer& layer = content.layers[index];
        // Opacity is kept within 0 to 100 and scaled to 0 to 1: 75 gives 0.75 and 150 gives 1.
        xml += "  <layer name=\"" + XmlAttribute(layer.name) + "\" src=\"" + LayerSource(index)
            + "\" x=\"0\" y=\"0\" opacity=\"" + Number(std::clamp(layer.opacity, 0.0, 100.0) / 100.0)
            + "\" visibility=\"" + (layer.visible ? "visible" : "hidden") + "\" composite-op=\""
            + CompositeOpName(layer.blendMode) + "\"/>\n";
    }
    return xml + " </stack>\n</image>\n";
}

// A layer's pixels with its mask multiplied into its transparency (a background with a mask
// gains transparency), or fully transparent for a layer without pixels.
Raster MaskedLayer(const DocumentContent& content, const Layer& layer)
{
    // The result has one alpha channel after the colour channels.
    const int colors = ColorChannels(content.mode);
    Raster result(content.width, content.height, colors + 1);
    if (!layer.pixels)
        return result;
    // Background pixels carry no alpha channel. For RGB the input stride is 3 for a background and
    // 4 otherwise.
    const int stride = layer.background ? colors : colors + 1;
    for (int y = 0; y < content.height; ++y) {
        const float* in = layer.pixels->Row(y);
        const float* mask = layer.mask ? layer.mask->Row(y) : nullptr;
        float* out = result.Row(y);
        for (int x = 0; x < content.width; ++x, in += stride, out += colors + 1) {
            std::copy_n(in, colors, out);
            // The mask has one value per pixel. An alpha of 0.8 under a mask value of 0.5 gives
            // 0.4.
            out[colors] = (layer.background ? 1.0f : in[colors]) * (mask ? mask[x] : 1.0f);
        }
    }
    return result;
}

std::vector<uint8_t> PngBytes(VipsImage* image)
{
    void* buffer = nullptr;
    std::size_t size = 0;
    // TakeVipsError turns the message libvips left behind into the exception text.
    if (vips_pngsave_buffer(image, &buffer, &size, nullptr) != 0)
        throw std::runtime_error(TakeVipsError());
    // The buffer is allocated by libvips and released with g_free once it has been copied, or if
    // copying throws.
    const std::unique_ptr<void, decltype(&g_free)> owned(buffer, &g_free);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    return {bytes, bytes + size};
}

void AddPng(ZipWriter& zip, const std::string& name, VipsImage* image)
{
    // Stored rather than deflated, since PNG data is already compressed.
    zip.AddStored(name, PngBytes(image));
}

VipsImagePtr RasterImage(const Raster& raster, const DocumentContent& content)
{
    return VipsFromRaster(
        raster, content.depth, SavedInterpretation(content.mode, content.depth), content.resolution);
}

void AddRasterPng(
    ZipWriter& zip, const std::string& name, const Raster& raster, const DocumentContent& content)
{
    // The VipsImage is released once the call returns.
    AddPng(zip, name, RasterImage(raster, content).get());
}

// The format has no place of its own for metadata: the composite, the picture that readers
// of the file show, carries the document's EXIF, XMP and IPTC blocks.
void AddMergedImage(ZipWriter& zip, const Raster& composite, const Document& document)
{
    const DocumentContent& content = document.content;
    const std::vector<uint8_t> png = PngBytes(RasterImage(composite, content).get());
    zip.AddStored(
        "mergedimage.png", WithMetadata(png, document, {content.width, content.height, content.resolution}));
}

// The format has no masks: a masked layer is written with the mask applied.
void AddLayerPng(ZipWriter& zip, std::size_t index, const DocumentContent& content)
{
    const Layer& layer = content.layers[index];
    CheckLayerPixels(content, layer);
    // An unmasked layer with pixels, a background included, is written as it is. A layer without
    // pixels or with a mask goes through MaskedLayer.
    if (layer.pixels && !layer.mask)
        AddRasterPng(zip, LayerSource(index), *layer.pixels, content);
    else
        AddRasterPng(zip, LayerSource(index), MaskedLayer(content, layer), content);
}

void AddThumbnail(ZipWriter& zip, const Raster& composite, const DocumentContent& content)
{
    // Converted at 8 bits whatever the document's depth.
    const VipsImagePtr full
        = VipsFromRaster(composite, 8, SavedInterpretation(content.mode, 8), content.resolution);
    VipsImage* scaled = nullptr;
    const int failed
        = vips_thumbnail_image(full.get(), &scaled, kThumbnailSize, "size", VIPS_SIZE_DOWN, nullptr);
    // Wrapped before the failure check, so the pointer owns whatever libvips set.
    const VipsImagePtr thumbnail(scaled);
    if (failed != 0)
        throw std::runtime_error(TakeVipsError());
    AddPng(zip, "Thumbnails/thumbnail.png", thumbnail.get());
}

} // namespace

void SaveOpenRaster(const Document& document, const std::string& path)
{
    WithFileError("save", path, [&] {
        const DocumentContent& content = document.content;
        // Called before anything else so that an unsupported mode fails before any work is done or
        // any file is created.
        SavedInterpretation(content.mode, content.depth); // refuses the modes PNG cannot hold
        EnsureVips();
        // Done outside ReplaceFile, so a failure here never leaves a temporary file behind.
        const Raster composite = Flatten(content);
        const std::string stack = StackXml(content);

        ReplaceFile(path, [&](const std::string& temporaryPath) {
            ZipWriter zip(temporaryPath);
            // The mimetype entry goes first and uncompressed, where readers look for it.
            zip.AddStored("mimetype", {reinterpret_cast<const uint8_t*>(kMimeType.data()), kMimeType.size()});
            zip.AddDeflated("stack.xml", {reinterpret_cast<const uint8_t*>(stack.data()), stack.size()});
            for (std::size_t index = 0; index < content.layers.size(); ++index)
                AddLayerPng(zip, index, content);
            AddMergedImage(zip, composite, document);
            AddThumbnail(zip, composite, content);
            // Must run inside the callback, so that ReplaceFile renames a finished archive.
            zip.Finish();
        });
    });
}

} // namespace platform
