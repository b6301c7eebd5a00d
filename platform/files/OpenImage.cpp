#include "ExifText.h"
#include "IccProfile.h"
#include "ImageFile.h"
#include "ImageMetadata.h"
#include "Orientation.h"
#include "PixelDataCheck.h"
#include "VipsRaster.h"
#include "VipsSupport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kMaxSide = 30000;
// The largest picture a run can hold. Samples are 32-bit floats, and an effect keeps several
// layers, their history states and its filters' working copies at once: measured at 60 to 75
// bytes per pixel of the picture. At 75 bytes, the memory of an ordinary workstation holds
// about 114 megapixels, more than the largest camera pictures.
constexpr uint64_t kBytesPerPixelAtWork = 75;
constexpr uint64_t kMemoryForOneRun = uint64_t {8} << 30;
constexpr uint64_t kMaxPixels = kMemoryForOneRun / kBytesPerPixelAtWork;
constexpr double kDefaultResolution = 72.0;
// What libvips reports, in pixels per millimetre, for a file without a resolution: 1 for most
// formats, 72 ppi rounded to 2.834 for PNG.
constexpr double kUnknownResolutions[] = {1.0, 2.834};
// PNG keeps whole pixels per metre, which moves a whole-number resolution by up to 0.0127 ppi.
constexpr double kWholeResolutionSnap = 0.015;

// The formats that open, by the class name of the libvips loader that recognises the file.
struct Format {
    const char* loaderPrefix;
    const char* name;
};
constexpr Format kFormats[] = {
    {"VipsForeignLoadPng", "PNG"},
    {"VipsForeignLoadJpeg", "JPEG"},
    {"VipsForeignLoadTiff", "TIFF"},
    {"VipsForeignLoadWebp", "WebP"},
};

const char* FormatName(const char* loader)
{
    for (const Format& format : kFormats) {
        if (std::strncmp(loader, format.loaderPrefix, std::strlen(format.loaderPrefix)) == 0)
            return format.name;
    }
    return nullptr;
}

void CheckReadable(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        const int error = errno;
        throw FileError("open", path, error == ENOENT ? "no such file" : SystemReason(error));
    }
    if (S_ISDIR(status.st_mode))
        throw FileError("open", path, "it is a folder, not an image file");
    if (!S_ISREG(status.st_mode))
        throw FileError("open", path, "not a regular file");
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        throw FileError("open", path, SystemReason(error));
    }
    close(descriptor);
}

std::string GigabytesText(uint64_t bytes)
{
    constexpr uint64_t kGigabyte = 1'000'000'000;
    return std::to_string((bytes + kGigabyte / 2) / kGigabyte) + " GB";
}

void CheckSize(const VipsImage* image)
{
    const auto pixels = static_cast<uint64_t>(image->Xsize) * static_cast<uint64_t>(image->Ysize);
    if (image->Xsize <= kMaxSide && image->Ysize <= kMaxSide && pixels <= kMaxPixels)
        return;
    throw std::runtime_error("the image is too large (" + std::to_string(image->Xsize) + " x "
        + std::to_string(image->Ysize) + " pixels; at most " + std::to_string(kMaxSide)
        + " pixels on a side and " + std::to_string(kMaxPixels / 1'000'000) + " megapixels: effects hold about "
        + std::to_string(kBytesPerPixelAtWork) + " bytes per pixel, so this picture would need "
        + GigabytesText(pixels * kBytesPerPixelAtWork) + " of memory)");
}

const char* SampleFormatName(VipsBandFormat format)
{
    switch (format) {
    case VIPS_FORMAT_CHAR: return "signed 8-bit";
    case VIPS_FORMAT_SHORT: return "signed 16-bit";
    case VIPS_FORMAT_UINT: return "32-bit integer";
    case VIPS_FORMAT_INT: return "signed 32-bit integer";
    case VIPS_FORMAT_FLOAT: return "32-bit float";
    case VIPS_FORMAT_DOUBLE: return "64-bit float";
    case VIPS_FORMAT_COMPLEX:
    case VIPS_FORMAT_DPCOMPLEX: return "complex";
    default: return "unknown";
    }
}

struct Layout {
    ColorMode mode;
    int depth;
    bool alpha; // a transparency channel after the colours
};

// The mode and depth of the file's pixels, from its header alone; throws for pixels that do
// not open.
Layout LayoutOf(const VipsImage* image)
{
    if (image->Coding == VIPS_CODING_LABQ)
        return {ColorMode::Lab, 8, false};
    if (image->Coding != VIPS_CODING_NONE)
        throw std::runtime_error("unsupported pixel coding");
    if (image->Type == VIPS_INTERPRETATION_LABS && image->BandFmt == VIPS_FORMAT_SHORT) {
        if (image->Bands != 3)
            throw std::runtime_error(
                "unsupported channel layout (Lab with " + std::to_string(image->Bands) + " channels)");
        return {ColorMode::Lab, 16, false};
    }
    if (image->BandFmt != VIPS_FORMAT_UCHAR && image->BandFmt != VIPS_FORMAT_USHORT)
        throw std::runtime_error(std::string("unsupported sample format (") + SampleFormatName(image->BandFmt)
            + "; 8- and 16-bit images open)");
    const ColorMode mode = image->Type == VIPS_INTERPRETATION_CMYK ? ColorMode::CMYK
        : image->Bands <= 2                                        ? ColorMode::Grayscale
                                                                   : ColorMode::RGB;
    const int colors = ColorChannels(mode);
    if (image->Bands != colors && image->Bands != colors + 1)
        throw std::runtime_error(
            "unsupported channel layout (" + std::to_string(image->Bands) + " channels)");
    return {mode, image->BandFmt == VIPS_FORMAT_USHORT ? 16 : 8, image->Bands == colors + 1};
}

// Lab files come packed (8 bits) or as signed 16-bit samples; both are unpacked to float Lab first.
Raster DecodeLab(VipsImage* image, int depth)
{
    VipsImage* unpacked = nullptr;
    const int failed = image->Coding == VIPS_CODING_LABQ ? vips_LabQ2Lab(image, &unpacked, nullptr)
                                                          : vips_LabS2Lab(image, &unpacked, nullptr);
    const VipsImagePtr lab(unpacked);
    if (failed != 0)
        throw std::runtime_error("damaged Lab image data (" + TakeVipsError() + ")");
    return LabRasterFromVips(lab.get(), depth);
}

Raster Decode(VipsImage* image, const Layout& layout)
{
    return layout.mode == ColorMode::Lab ? DecodeLab(image, layout.depth) : RasterFromVips(image);
}

double ResolutionPpi(double pixelsPerMillimetre)
{
    if (!(pixelsPerMillimetre > 0.0)
        || std::find(std::begin(kUnknownResolutions), std::end(kUnknownResolutions), pixelsPerMillimetre)
            != std::end(kUnknownResolutions))
        return kDefaultResolution;
    const double ppi = pixelsPerMillimetre * kMillimetresPerInch;
    const double whole = std::round(ppi);
    return std::abs(ppi - whole) < kWholeResolutionSnap ? whole : ppi;
}

std::span<const uint8_t> Blob(VipsImage* image, const char* name)
{
    const void* data = nullptr;
    std::size_t size = 0;
    if (!vips_image_get_typeof(image, name) || vips_image_get_blob(image, name, &data, &size) != 0)
        return {};
    return {static_cast<const uint8_t*>(data), size};
}

// The file's header as libvips reads it, checked before anything is allocated for the pixels:
// its data must be able to hold its size, and a picture to be decoded must fit the size limit.
VipsImagePtr OpenHeader(const std::string& path, const char** format, const FileWarnings& warn, bool decode)
{
    const char* loader = vips_foreign_find_load(path.c_str());
    if (!loader) {
        vips_error_clear();
        throw std::runtime_error("not an image file in a known format");
    }
    *format = FormatName(loader);
    if (!*format)
        throw std::runtime_error("unsupported file format; PNG, JPEG, TIFF and WebP files open");
    VipsImagePtr image(vips_image_new_from_file(
        path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, "fail_on", VIPS_FAIL_ON_TRUNCATED, nullptr));
    if (!image)
        throw std::runtime_error("damaged or truncated image file (" + TakeVipsError() + ")");
    if (decode)
        CheckSize(image.get());
    CheckPixelDataSize(path, *format);
    const int pages = vips_image_get_n_pages(image.get());
    if (pages > 1 && warn)
        warn("it has " + std::to_string(pages) + " pages or frames; only the first is used");
    return image;
}

// The document of the opened file, upright; its one layer holds `pixels`, or none when only
// the header was read.
Document MakeDocument(const std::string& path, const char* format, VipsImage* image, const Layout& layout,
    FileMetadata metadata, std::optional<Raster> pixels)
{
    const bool sideways = SwapsSides(metadata.orientation);
    DocumentContent content;
    content.mode = layout.mode;
    content.depth = layout.depth;
    content.width = sideways ? image->Ysize : image->Xsize;
    content.height = sideways ? image->Xsize : image->Ysize;
    content.resolution = ResolutionPpi(image->Xres);
    const std::span<const uint8_t> profile = Blob(image, VIPS_META_ICC_NAME);
    // A profile that cannot be read is not kept: nothing could use it, and it would be written out again.
    if (const auto description = ProfileDescription(profile)) {
        content.iccProfile.assign(profile.begin(), profile.end());
        content.profileName = *description;
    }

    Layer layer;
    layer.id = 1;
    layer.background = !layout.alpha;
    layer.name = layer.background ? "Background" : "Layer 0";
    if (pixels)
        layer.pixels = std::make_shared<const Raster>(Upright(std::move(*pixels), metadata.orientation));
    content.layers.push_back(std::move(layer));

    Document document;
    document.title = std::filesystem::path(path).filename().string();
    document.path = path;
    document.format = format;
    document.exifText = ExifText(metadata.exif);
    document.exifData = std::move(metadata.exif);
    document.xmpPacket = std::move(metadata.xmp);
    document.iptcData = std::move(metadata.iptc);
    document.content = content;
    document.history.push_back({"Open", std::move(content)});
    return document;
}

Document Open(const std::string& path, const FileWarnings& warn, bool decode)
{
    CheckReadable(path);
    return WithFileError("open", path, [&] {
        EnsureVips();
        const LibraryWarnings warnings(warn);
        const char* format = nullptr;
        const VipsImagePtr image = OpenHeader(path, &format, warn, decode);
        const Layout layout = LayoutOf(image.get());
        std::optional<Raster> pixels;
        if (decode)
            pixels = Decode(image.get(), layout);
        return MakeDocument(path, format, image.get(), layout, ReadMetadata(path, warn), std::move(pixels));
    });
}

} // namespace

Document OpenImage(const std::string& path, const FileWarnings& warn)
{
    return Open(path, warn, true);
}

Document OpenImageHeader(const std::string& path, const FileWarnings& warn)
{
    return Open(path, warn, false);
}

} // namespace platform
