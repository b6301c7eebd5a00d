/*
 * Reads pictures from disk as a single plane of levels, counts clipped pixels, and writes charts
 * and re-profiled copies through the platform's image files. ReadPicture and ClippedShare both
 * open the file and flatten its layers through Composite, which also rejects modes with no colour
 * channel count. ReadPicture then averages each pixel's colour channels, while ClippedShare tests
 * each channel against 0 and 1. WriteChart builds a one-layer document from a plane, and
 * WriteWithProfileName replaces only the embedded profile and its name before saving.
 */
#include "PictureFiles.h"

#include "Composite.h"
#include "ImageFile.h"

#include <lcms2.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using namespace platform;

Raster Composite(const Document& document, int* colors)
{
    *colors = ColorChannels(document.content.mode);
    // colors is the number of colour channels the mode has, and the raster may hold more per
    // pixel; the callers step by composite.channels and read only the first colors.
    if (*colors == 0)
        throw std::runtime_error(document.title + ": the quality tool reads RGB and Grayscale pictures only");
    return Flatten(document.content);
}

// lcms2's sRGB profile under another description.
std::vector<uint8_t> SrgbDescribedAs(const std::string& description)
{
    // Both handles free themselves on every path, including the throw below.
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(cmsCreate_sRGBProfile(), &cmsCloseProfile);
    const std::unique_ptr<cmsMLU, decltype(&cmsMLUfree)> text(cmsMLUalloc(nullptr, 1), &cmsMLUfree);
    cmsUInt32Number size = 0;
    // A save with a null buffer only reports the size, and the second call writes into a buffer of
    // that size.
    if (!profile || !text || !cmsMLUsetASCII(text.get(), "en", "US", description.c_str())
        || !cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, text.get())
        || !cmsSaveProfileToMem(profile.get(), nullptr, &size))
        throw std::runtime_error("the profile \"" + description + "\" could not be made");
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

} // namespace

Picture ReadPicture(const std::string& path)
{
    const Document document = OpenImage(path);
    int colors = 0;
    const Raster composite = Composite(document, &colors);
    Picture picture {{composite.width, composite.height, {}}, document.content.resolution};
    picture.plane.values.reserve(static_cast<std::size_t>(composite.width) * composite.height);
    for (int y = 0; y < composite.height; ++y) {
        const float* pixel = composite.Row(y);
        for (int x = 0; x < composite.width; ++x, pixel += composite.channels) {
            double sum = 0;
            for (int c = 0; c < colors; ++c)
                sum += pixel[c];
            // An RGB pixel of (0.2, 0.5, 0.8) gives 0.5, and a grayscale pixel gives its own
            // level.
            picture.plane.values.push_back(sum / colors);
        }
    }
    return picture;
}

double ClippedShare(const std::string& path)
{
    const Document document = OpenImage(path);
    int colors = 0;
    const Raster composite = Composite(document, &colors);
    std::size_t clipped = 0;
    for (int y = 0; y < composite.height; ++y) {
        const float* pixel = composite.Row(y);
        for (int x = 0; x < composite.width; ++x, pixel += composite.channels) {
            bool any = false;
            for (int c = 0; c < colors; ++c)
                any = any || pixel[c] <= 0.0f || pixel[c] >= 1.0f;
            clipped += any ? 1 : 0;
        }
    }
    // Divides by every pixel of the composite; for example, 6 clipped pixels in 480 x 320 give 6 /
    // 153600.
    return static_cast<double>(clipped) / (static_cast<double>(composite.width) * composite.height);
}

void WriteChart(const std::string& path, const Plane& plane, const ChartFormat& format)
{
    const int colors = format.gray ? 1 : 3;
    const double top = format.depth == 16 ? 65535 : 255;
    auto pixels = std::make_shared<Raster>(plane.width, plane.height, colors);
    for (std::size_t i = 0; i < plane.values.size(); ++i) {
        // At 8 bits, a level of 0.5 becomes round(127.5) / 255 = 128 / 255, about 0.502, so the
        // stored float is a level the file can hold exactly.
        const auto level = static_cast<float>(std::round(plane.values[i] * top) / top);
        for (int c = 0; c < colors; ++c)
            pixels->samples[i * colors + c] = level;
    }
    Document document;
    document.title = path;
    document.content.mode = format.gray ? ColorMode::Grayscale : ColorMode::RGB;
    document.content.depth = format.depth;
    document.content.width = plane.width;
    document.content.height = plane.height;
    document.content.resolution = format.resolution;
    Layer background;
    background.name = "Background";
    background.background = true;
    background.pixels = std::move(pixels);
    document.content.layers.push_back(std::move(background));
    SaveImage(document, path);
}

void WriteWithProfileName(const std::string& from, const std::string& to, const std::string& description)
{
    Document document = OpenImage(from);
    // Non-RGB pictures are refused before any profile is built; the pixels are saved as they were
    // read.
    if (document.content.mode != ColorMode::RGB)
        throw std::runtime_error(from + ": only RGB pictures take a profile here");
    document.content.iccProfile = SrgbDescribedAs(description);
    document.content.profileName = description;
    SaveImage(document, to);
}
