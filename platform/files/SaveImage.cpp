/*
 * Saves a document as one flattened image file, picking the encoder from the path's extension
 * through kFormats. SaveImage flattens the content, drops alpha and 16-bit samples where the
 * format cannot hold them, builds a libvips memory image carrying the ICC profile, and writes it
 * through ReplaceFile. Metadata is added to the temporary file before that file takes the target's
 * place. CheckSaveTarget lets a caller refuse a bad path before any work, and accepts .ora as well
 * as the table's extensions.
 */
#include "Composite.h"
#include "ImageFile.h"
#include "ImageMetadata.h"
#include "ReplaceFile.h"
#include "TiffCompression.h"
#include "VipsRaster.h"
#include "VipsSupport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace platform {
namespace {

constexpr int kJpegQuality = 92;
constexpr int kWebpQuality = 90;

int SavePng(VipsImage* image, const char* path, const SaveOptions&)
{
    return vips_pngsave(image, path, nullptr);
}

int SaveJpeg(VipsImage* image, const char* path, const SaveOptions&)
{
    return vips_jpegsave(image, path, "Q", kJpegQuality, nullptr);
}

int SaveTiff(VipsImage* image, const char* path, const SaveOptions& options)
{
    const TiffEncoding encoding = EncodingOf(options.tiffCompression);
    return vips_tiffsave(image, path, "compression", static_cast<VipsForeignTiffCompression>(encoding.compression),
        "level", encoding.level, "predictor", VIPS_FOREIGN_TIFF_PREDICTOR_HORIZONTAL, "resunit",
        VIPS_FOREIGN_TIFF_RESUNIT_INCH, nullptr);
}

int SaveWebp(VipsImage* image, const char* path, const SaveOptions&)
{
    return vips_webpsave(image, path, "Q", kWebpQuality, nullptr);
}

// One saveable extension; where alpha or sixteenBit is false, transparency is composited over
// white or samples are written at 8 bits.
struct SaveFormat {
    std::string_view extension;
    bool alpha; // keeps transparency
    bool sixteenBit; // keeps 16 bits per channel
    int (*save)(VipsImage* image, const char* path, const SaveOptions& options);
};

// FindFormat searches this table in order, and RefuseExtension lists it in the same order; both
// spellings of JPEG and TIFF share one saver.
constexpr SaveFormat kFormats[] = {
    {".png", true, true, SavePng},
    {".jpg", false, false, SaveJpeg},
    {".jpeg", false, false, SaveJpeg},
    {".tif", true, true, SaveTiff},
    {".tiff", true, true, SaveTiff},
    {".webp", true, false, SaveWebp},
};

std::string LowerExtension(const std::string& path)
{
    // extension() keeps the dot and is empty for a name without one, so "Photo.PNG" gives ".png"
    // and "notes" gives "".
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

const SaveFormat* FindFormat(const std::string& path)
{
    const std::string extension = LowerExtension(path);
    for (const SaveFormat& format : kFormats) {
        if (format.extension == extension)
            return &format;
    }
    return nullptr;
}

[[noreturn]] void RefuseExtension(const std::string& path)
{
    const std::string extension = LowerExtension(path);
    std::string known;
    for (const SaveFormat& format : kFormats)
        known += std::string(format.extension) + ", ";
    const std::string given
        = extension.empty() ? "no file extension" : "unknown file extension \"" + extension + "\"";
    throw FileError("save", path, given + "; images are saved as " + known + "and layered as .ora");
}

const SaveFormat& FormatFor(const std::string& path)
{
    const SaveFormat* format = FindFormat(path);
    if (format == nullptr)
        RefuseExtension(path);
    return *format;
}

void SetBlob(VipsImage* image, const char* name, const std::vector<uint8_t>& bytes)
{
    if (!bytes.empty())
        vips_image_set_blob_copy(image, name, bytes.data(), bytes.size());
}

} // namespace

bool IsOpenRasterPath(const std::string& path)
{
    return LowerExtension(path) == ".ora";
}

void CheckSaveTarget(const std::string& path)
{
    if (!IsOpenRasterPath(path) && FindFormat(path) == nullptr)
        RefuseExtension(path);
    CheckReplaceable("save", path);
}

void SaveImage(const Document& document, const std::string& path, const SaveOptions& options)
{
    // An unknown extension throws here, before libvips is started or the document is flattened.
    const SaveFormat& format = FormatFor(path);
    WithFileError("save", path, [&] {
        const DocumentContent& content = document.content;
        // 16 bits only when both the format and the document have them: a 16-bit document saved as
        // .jpg or .webp is written at 8.
        const int depth = format.sixteenBit && content.depth == 16 ? 16 : 8;
        const VipsInterpretation interpretation = SavedInterpretation(content.mode, depth);
        EnsureVips();

        const VipsImagePtr image = [&] {
            Raster composite = Flatten(content);
            const int colors = ColorChannels(content.mode);
            // More channels than colour channels means alpha; for JPEG, four RGBA channels become
            // three RGB channels over white.
            if (!format.alpha && composite.channels > colors)
                composite = OverWhite(composite, colors);
            return VipsFromRaster(composite, depth, interpretation, content.resolution);
        }();
        // SetBlob skips an empty profile, so a document without one is saved untagged.
        SetBlob(image.get(), VIPS_META_ICC_NAME, content.iccProfile);

        // The encoding and the metadata both go to the temporary file, so the target is replaced
        // only when both succeed; a failing libvips save throws with libvips's pending error text.
        ReplaceFile(path, [&](const std::string& temporaryPath) {
            if (format.save(image.get(), temporaryPath.c_str(), options) != 0)
                throw std::runtime_error(TakeVipsError());
            WriteMetadata(temporaryPath, document, {content.width, content.height, content.resolution});
        });
    });
}

} // namespace platform
