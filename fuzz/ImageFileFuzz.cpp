// Opens arbitrary bytes as an image file; the first byte picks the file name's extension,
// which decides how the file is read. Each is either opened or refused with a
// std::runtime_error naming the fault, never anything else. Every file's header is read and
// checked, whatever size it declares (files whose data cannot hold that size are refused
// there, before decoding); only files of at most a megapixel are decoded, so that each run
// takes milliseconds rather than seconds of decoding (the size limit itself is tested with
// the image files). Opening reads the file's EXIF, XMP and IPTC blocks; a small picture that
// kept any is saved again, which writes those blocks back into a file of its own.
#include "ImageFile.h"
#include "InputFile.h"
#include "VipsSupport.h"

#include <vips/vips.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {

bool DeclaresMoreThanAMegapixel(const std::string& path)
{
    platform::EnsureVips();
    VipsImage* header = vips_image_new_from_file(path.c_str(), nullptr);
    if (header == nullptr) {
        vips_error_clear();
        return false;
    }
    const bool large = static_cast<uint64_t>(header->Xsize) * static_cast<uint64_t>(header->Ysize) > 1'000'000;
    g_object_unref(header);
    return large;
}

constexpr int kMaxSavedPixels = 64 * 64;

bool KeepsMetadata(const platform::Document& document)
{
    return !document.exifData.empty() || !document.xmpPacket.empty() || !document.iptcData.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kNames[] = {"input.jpg", "input.png", "input.tif", "input.ora"};
    const std::string path = WriteInputFile(data + 1, size - 1, kNames[data[0] % 4]);
    try {
        platform::OpenImageHeader(path);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (DeclaresMoreThanAMegapixel(path))
        return 0;
    try {
        const platform::Document document = platform::OpenImage(path);
        if (KeepsMetadata(document) && document.content.width * document.content.height <= kMaxSavedPixels)
            platform::SaveImage(document, InputFolder() + "/output.jpg");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
