/*
 * Converts between libvips images and the float Rasters of documents. Reading pulls rows strip by
 * strip through a libvips region and maps each 8- or 16-bit sample to k / max through a lookup
 * table; Lab images are rescaled and rounded to the document's levels. Writing clips each sample
 * to 0..1, rounds it to the nearest 8- or 16-bit level and fills a prepared memory image, with the
 * rows split by ParallelRows.
 */
#include "VipsRaster.h"

#include "ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

// Rows decoded per request: large enough to keep the decoder busy, small enough to stay in cache.
constexpr int kStripRows = 64;

template <class RowFunction> void ForEachRow(VipsImage* image, RowFunction&& convertRow)
{
    std::unique_ptr<VipsRegion, VipsObjectUnref> region(vips_region_new(image));
    if (!region)
        throw std::runtime_error(TakeVipsError());
    // Strips of kStripRows rows with a shorter last one: an image 150 rows high is requested as
    // 64, 64 and 22 rows.
    for (int top = 0; top < image->Ysize; top += kStripRows) {
        const VipsRect strip {0, top, image->Xsize, std::min(kStripRows, image->Ysize - top)};
        if (vips_region_prepare(region.get(), &strip) != 0)
            throw std::runtime_error("damaged or truncated image data (" + TakeVipsError() + ")");
        for (int y = top; y < top + strip.height; ++y)
            convertRow(y, VIPS_REGION_ADDR(region.get(), 0, y));
    }
}

// sample / max for every value of the sample type: the exact level floats of documents.
template <class Sample> const std::vector<float>& LevelTable()
{
    // Built once per sample type, on first use: 256 entries for uint8_t and 65536 for uint16_t, so
    // reading needs no division per sample.
    static const std::vector<float> table = [] {
        constexpr std::size_t top = std::numeric_limits<Sample>::max();
        std::vector<float> levels(top + 1);
        for (std::size_t k = 0; k <= top; ++k)
            levels[k] = static_cast<float>(k) / static_cast<float>(top);
        return levels;
    }();
    return table;
}

template <class Sample> Raster LevelsFromVips(VipsImage* image)
{
    // Uninitialised is enough, because every sample of every row is written below.
    Raster raster = Raster::Uninitialised(image->Xsize, image->Ysize, image->Bands);
    const float* levels = LevelTable<Sample>().data();
    const std::size_t rowSamples = static_cast<std::size_t>(image->Xsize) * image->Bands;
    ForEachRow(image, [&](int y, const VipsPel* row) {
        const auto* in = reinterpret_cast<const Sample*>(row);
        float* out = raster.Row(y);
        for (std::size_t i = 0; i < rowSamples; ++i)
            out[i] = levels[in[i]];
    });
    return raster;
}

float Clipped(float sample)
{
    // NaN fails both comparisons and becomes 0.
    return sample > 0.0f ? (sample < 1.0f ? sample : 1.0f) : 0.0f;
}

template <class Sample> void WriteLevels(const Raster& raster, VipsImage* image)
{
    constexpr float top = std::numeric_limits<Sample>::max();
    const std::size_t rowSamples = static_cast<std::size_t>(raster.width) * raster.channels;
    ParallelRows(raster.height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const float* in = raster.Row(y);
            auto* out = reinterpret_cast<Sample*>(VIPS_IMAGE_ADDR(image, 0, y));
            for (std::size_t i = 0; i < rowSamples; ++i)
                out[i] = static_cast<Sample>(Clipped(in[i]) * top + 0.5f);
        }
    });
}

} // namespace

Raster RasterFromVips(VipsImage* image)
{
    switch (image->BandFmt) {
    case VIPS_FORMAT_UCHAR: return LevelsFromVips<uint8_t>(image);
    case VIPS_FORMAT_USHORT: return LevelsFromVips<uint16_t>(image);
    default: throw std::logic_error("RasterFromVips takes 8- and 16-bit images");
    }
}

Raster LabRasterFromVips(VipsImage* image, int depth)
{
    if (image->BandFmt != VIPS_FORMAT_FLOAT || image->Bands != 3)
        throw std::logic_error("LabRasterFromVips takes three-band float images");
    const float top = depth == 16 ? 65535.0f : 255.0f;
    // Clips to 0..1, then snaps to the nearest k / 255 or k / 65535 level.
    const auto level = [top](float value) { return std::round(Clipped(value) * top) / top; };
    Raster raster(image->Xsize, image->Ysize, 3);
    ForEachRow(image, [&](int y, const VipsPel* row) {
        const auto* in = reinterpret_cast<const float*>(row);
        float* out = raster.Row(y);
        for (int x = 0; x < image->Xsize; ++x, in += 3, out += 3) {
            out[0] = level(in[0] / 100.0f);
            // a and b are shifted from -128..127 by 128 and divided by 255: a = 0 gives 128 / 255,
            // which is already an 8-bit level.
            out[1] = level((in[1] + 128.0f) / 255.0f);
            out[2] = level((in[2] + 128.0f) / 255.0f);
        }
    });
    return raster;
}

VipsInterpretation SavedInterpretation(ColorMode mode, int depth)
{
    switch (mode) {
    case ColorMode::RGB: return depth == 16 ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB;
    case ColorMode::Grayscale: return depth == 16 ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_B_W;
    default:
        throw std::runtime_error(std::string(ColorModeName(mode))
            + " documents cannot be saved; only RGB and Grayscale documents can");
    }
}

VipsImagePtr VipsFromRaster(
    const Raster& raster, int depth, VipsInterpretation interpretation, double resolution)
{
    // 300 pixels per inch is stored as about 11.81 pixels per millimetre.
    const double pixelsPerMillimetre = resolution / kMillimetresPerInch;
    VipsImagePtr image(vips_image_new_memory());
    const VipsBandFormat format = depth == 16 ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR;
    vips_image_init_fields(image.get(), raster.width, raster.height, raster.channels, format,
        VIPS_CODING_NONE, interpretation, pixelsPerMillimetre, pixelsPerMillimetre);
    // Allocates the pixel memory that WriteLevels then fills through VIPS_IMAGE_ADDR.
    if (vips_image_write_prepare(image.get()) != 0)
        throw std::runtime_error(TakeVipsError());
    if (depth == 16)
        WriteLevels<uint16_t>(raster, image.get());
    else
        WriteLevels<uint8_t>(raster, image.get());
    return image;
}

} // namespace platform
