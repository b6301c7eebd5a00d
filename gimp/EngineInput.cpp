/*
 * Wraps the layer's sample buffer in a libvips image and tags it with the colour interpretation,
 * the resolution, the ICC profile and the EXIF block from ImageFacts. It then saves the image as a
 * PNG at the given path, and any libvips failure becomes a std::runtime_error that carries
 * libvips' own message.
 */
#include "EngineInput.h"

#include "VipsImage.h"

#include <stdexcept>

namespace gimpplugin {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// libvips writes the EXIF block of a PNG from a block with the header JPEG files put before it.
constexpr uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
// Fast compression: the file lives only until the engine has read it.
constexpr int kCompression = 1;

// Gray means one or two bands, so gray with alpha at 8 bits is B_W, and four bands at 16 bits is
// RGB16.
VipsInterpretation Interpretation(const LayerPixels& pixels)
{
    if (pixels.Gray())
        return pixels.depth == 16 ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_B_W;
    return pixels.depth == 16 ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB;
}

} // namespace

void WriteEngineInput(const LayerPixels& pixels, const ImageFacts& facts, const std::string& path)
{
    EnsureVips();
    const VipsImagePtr image(vips_image_new_from_memory(pixels.bytes.data(), pixels.bytes.size(), pixels.width,
        pixels.height, pixels.bands, pixels.depth == 16 ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR));
    if (!image)
        throw std::runtime_error("the layer's pixels could not be handed over (" + TakeVipsError() + ")");
    image->Type = Interpretation(pixels);
    // libvips keeps resolution in pixels per millimetre, so 300 ppi becomes about 11.81.
    image->Xres = image->Yres = facts.resolution / kMillimetresPerInch;
    if (!facts.iccProfile.empty())
        vips_image_set_blob_copy(
            image.get(), VIPS_META_ICC_NAME, facts.iccProfile.data(), facts.iccProfile.size());
    if (!facts.exif.empty()) {
        std::vector<uint8_t> block(std::begin(kExifHeader), std::end(kExifHeader));
        block.insert(block.end(), facts.exif.begin(), facts.exif.end());
        vips_image_set_blob_copy(image.get(), VIPS_META_EXIF_NAME, block.data(), block.size());
    }
    if (vips_pngsave(image.get(), path.c_str(), "compression", kCompression, nullptr) != 0)
        throw std::runtime_error("the layer could not be written to " + path + " (" + TakeVipsError() + ")");
}

} // namespace gimpplugin
