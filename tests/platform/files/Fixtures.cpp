/*
 * Builds test inputs at run time and reads results back: images pass through libvips both ways,
 * ICC profiles through lcms2, and PNG, JPEG and TIFF byte streams are put together or patched by
 * hand. TiffBuilder only collects entries per IFD in its typed adders and lays everything out in
 * Build, so adders may come in any order and an IFD number from NewIfd may be linked before it is
 * filled. A global environment starts libvips and shuts it down after all tests, and libvips
 * failures are thrown as runtime_error carrying libvips's own error text.
 */
#include "Fixtures.h"

#include "VipsSupport.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <vips/vips.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fixtures {
namespace {

// libvips keeps caches and worker threads until it is shut down, which it can only be once started.
class VipsShutdown : public ::testing::Environment {
public:
    // Starting libvips here gives TearDown a started library to shut down, even when no test
    // touched an image.
    void SetUp() override { platform::EnsureVips(); }
    void TearDown() override { vips_shutdown(); }
};
const auto* const vipsShutdown = ::testing::AddGlobalTestEnvironment(new VipsShutdown);

// Turns a failed libvips call into an exception whose message ends with the error text libvips has
// collected.
void Check(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what + ": " + platform::TakeVipsError());
}

Image FromVips(VipsImage* loaded)
{
    Check(loaded != nullptr, "cannot read the image");
    platform::VipsImagePtr image(loaded);
    Image result;
    result.width = image->Xsize;
    result.height = image->Ysize;
    result.bands = image->Bands;
    // libvips keeps resolution in pixels per millimetre; times 25.4 mm per inch gives ppi, e.g.
    // 9.449 px/mm becomes 240.
    result.ppi = image->Xres * 25.4;
    if (image->BandFmt != VIPS_FORMAT_UCHAR && image->BandFmt != VIPS_FORMAT_USHORT)
        throw std::runtime_error("not an 8- or 16-bit image");
    result.depth = image->BandFmt == VIPS_FORMAT_USHORT ? 16 : 8;
    std::size_t size = 0;
    // Decodes the whole image into one new interleaved buffer, which must be released with g_free.
    void* memory = vips_image_write_to_memory(image.get(), &size);
    Check(memory != nullptr, "cannot decode the image");
    const std::size_t count = static_cast<std::size_t>(result.width) * result.height * result.bands;
    result.samples.resize(count);
    // Every sample is widened to 16 bits whatever the depth, so 8-bit images keep levels 0 to 255.
    for (std::size_t i = 0; i < count; ++i)
        result.samples[i] = result.depth == 16 ? static_cast<const uint16_t*>(memory)[i]
                                               : static_cast<const uint8_t*>(memory)[i];
    g_free(memory);
    // The ICC and EXIF blobs are copied only when the image carries them; an absent one leaves its
    // field empty.
    for (const char* name : {VIPS_META_ICC_NAME, VIPS_META_EXIF_NAME}) {
        const void* data = nullptr;
        std::size_t length = 0;
        if (vips_image_get_typeof(image.get(), name)
            && vips_image_get_blob(image.get(), name, &data, &length) == 0)
            (name == std::string(VIPS_META_ICC_NAME) ? result.icc : result.exif)
                .assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    }
    return result;
}

void AppendChunk(Bytes& png, const char* type, const Bytes& data)
{
    // A PNG chunk starts with the length of its data alone as four big-endian bytes, e.g. 13 bytes
    // of IHDR data give 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<uint8_t>(data.size() >> shift));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    // The CRC covers the type and the data but not the length, which is why body holds both
    // together.
    const uLong crc = crc32(0, body.data(), static_cast<uInt>(body.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<uint8_t>(crc >> shift));
}

} // namespace

ScratchFolder::ScratchFolder()
{
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of a
    // std::string.
    std::string pattern = (std::filesystem::temp_directory_path() / "dozerid-files-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    root = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // Errors go into an error_code so the destructor never throws; owner permissions on the root
    // are restored first so a root whose permissions a test took away can still be emptied.
    std::error_code ignored;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root, ignored);
}

std::vector<std::string> ScratchFolder::Names() const
{
    std::vector<std::string> names;
    // directory_iterator yields entries in no set order, hence the sort; subfolders are not
    // entered.
    for (const auto& entry : std::filesystem::directory_iterator(root))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Bytes ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as no bytes rather than an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TiffBuilder::TiffBuilder(bool bigEndian)
    : bigEndian(bigEndian)
    , ifds(1)
{
}

int TiffBuilder::NewIfd()
{
    ifds.emplace_back();
    return static_cast<int>(ifds.size()) - 1;
}

// Writes the lowest byte first and mirrors the positions for big-endian order, e.g. 42 in two
// bytes is 2A 00 little-endian and 00 2A big-endian.
fixtures::Bytes TiffBuilder::Encode(uint64_t value, int size) const
{
    fixtures::Bytes bytes(size);
    for (int i = 0; i < size; ++i)
        bytes[bigEndian ? size - 1 - i : i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

void TiffBuilder::Add(int ifd, Entry entry)
{
    ifds.at(ifd).push_back(std::move(entry));
}

void TiffBuilder::Ascii(int ifd, uint16_t tag, const std::string& text)
{
    fixtures::Bytes value(text.begin(), text.end());
    // The TIFF ASCII count includes the terminating NUL, so "Maker" counts 6 bytes and is stored
    // outside its entry.
    value.push_back(0);
    const auto count = static_cast<uint32_t>(value.size());
    Add(ifd, {tag, kAscii, count, std::move(value)});
}

void TiffBuilder::Shorts(int ifd, uint16_t tag, const std::vector<uint16_t>& values)
{
    fixtures::Bytes value;
    for (uint16_t v : values) {
        const fixtures::Bytes encoded = Encode(v, 2);
        value.insert(value.end(), encoded.begin(), encoded.end());
    }
    Add(ifd, {tag, kShort, static_cast<uint32_t>(values.size()), std::move(value)});
}

void TiffBuilder::Longs(int ifd, uint16_t tag, const std::vector<uint32_t>& values)
{
    fixtures::Bytes value;
    for (uint32_t v : values) {
        const fixtures::Bytes encoded = Encode(v, 4);
        value.insert(value.end(), encoded.begin(), encoded.end());
    }
    Add(ifd, {tag, kLong, static_cast<uint32_t>(values.size()), std::move(value)});
}

void TiffBuilder::Rational(int ifd, uint16_t tag, uint32_t numerator, uint32_t denominator)
{
    fixtures::Bytes value = Encode(numerator, 4);
    const fixtures::Bytes second = Encode(denominator, 4);
    value.insert(value.end(), second.begin(), second.end());
    Add(ifd, {tag, kRational, 1, std::move(value)});
}

void TiffBuilder::Undefined(int ifd, uint16_t tag, const fixtures::Bytes& bytes)
{
    Add(ifd, {tag, kUndefined, static_cast<uint32_t>(bytes.size()), bytes});
}

void TiffBuilder::Link(int ifd, uint16_t tag, int child)
{
    // No value bytes: Build writes the child IFD's offset instead, and checks the child number
    // only then, throwing std::out_of_range for an unknown one.
    Add(ifd, {tag, kLong, 1, {}, child});
}

void TiffBuilder::Strip(int ifd, const fixtures::Bytes& data)
{
    pixels = data;
    Add(ifd, {273, kLong, 1, {}, -1, true});
    Longs(ifd, 279, {static_cast<uint32_t>(data.size())});
}

fixtures::Bytes TiffBuilder::Build() const
{
    // First pass: where every IFD and its out-of-line values go.
    std::vector<uint32_t> ifdOffsets;
    uint32_t offset = 8;
    for (const auto& ifd : ifds) {
        ifdOffsets.push_back(offset);
        // Each IFD takes a two-byte entry count, 12 bytes per entry and a four-byte next-IFD
        // offset, followed by its values longer than four bytes; with "Maker" and one link, IFD0
        // spans 8 to 38 and its values 38 to 44.
        offset += static_cast<uint32_t>(2 + 12 * ifd.size() + 4);
        for (const Entry& entry : ifd)
            offset += entry.value.size() > 4 ? static_cast<uint32_t>(entry.value.size()) : 0;
    }
    const uint32_t pixelOffset = offset;

    fixtures::Bytes out = bigEndian ? fixtures::Bytes {'M', 'M'} : fixtures::Bytes {'I', 'I'};
    const auto append
        = [&out](const fixtures::Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    append(Encode(42, 2));
    append(Encode(ifdOffsets[0], 4));
    for (std::size_t i = 0; i < ifds.size(); ++i) {
        std::vector<Entry> entries = ifds[i];
        // Sorting a copy leaves the builder unchanged and stable_sort keeps duplicate tags in the
        // order added; the sizes from the first pass do not depend on order.
        std::stable_sort(
            entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        uint32_t valueOffset = ifdOffsets[i] + static_cast<uint32_t>(2 + 12 * entries.size() + 4);
        fixtures::Bytes values;
        append(Encode(entries.size(), 2));
        for (const Entry& entry : entries) {
            append(Encode(entry.tag, 2));
            append(Encode(entry.type, 2));
            append(Encode(entry.count, 4));
            if (entry.child >= 0) {
                append(Encode(ifdOffsets.at(entry.child), 4));
            } else if (entry.strip) {
                append(Encode(pixelOffset, 4));
            } else if (entry.value.size() <= 4) {
                // Values of four bytes or less sit in the entry itself, left-aligned and padded
                // with zeros, e.g. SHORT 400 becomes two value bytes and two zeros.
                fixtures::Bytes inline_ = entry.value;
                inline_.resize(4, 0);
                append(inline_);
            } else {
                append(Encode(valueOffset, 4));
                values.insert(values.end(), entry.value.begin(), entry.value.end());
                valueOffset += static_cast<uint32_t>(entry.value.size());
            }
        }
        append(Encode(0, 4)); // no next IFD
        append(values);
    }
    // Everything written before adds up to pixelOffset exactly, so the pixel data lands where the
    // strip entry points.
    append(pixels);
    return out;
}

namespace {

void AddCameraTags(TiffBuilder& tiff)
{
    const int exif = tiff.NewIfd();
    const int gps = tiff.NewIfd();
    tiff.Ascii(0, 271, "Dozerid Camera");
    tiff.Link(0, 34665, exif);
    tiff.Link(0, 34853, gps);
    tiff.Rational(exif, 33434, 1, 125);
    tiff.Shorts(exif, 34867, {400});
    tiff.Undefined(gps, 0, {2, 3, 0, 0});
}

} // namespace

Bytes CameraExif(bool bigEndian)
{
    TiffBuilder tiff(bigEndian);
    AddCameraTags(tiff);
    return tiff.Build();
}

Bytes CameraTiff()
{
    TiffBuilder tiff;
    tiff.Longs(0, 256, {2});
    tiff.Longs(0, 257, {2});
    tiff.Shorts(0, 258, {16, 16, 16});
    tiff.Shorts(0, 259, {1});
    tiff.Shorts(0, 262, {2});
    tiff.Shorts(0, 277, {3});
    tiff.Longs(0, 278, {2});
    AddCameraTags(tiff);
    Bytes pixels;
    // Twelve 16-bit samples (2 x 2 pixels x 3) rising by 5000 from 0 to 55000, written low byte
    // first to match the builder's default little-endian order.
    for (int sample = 0; sample < 2 * 2 * 3; ++sample) {
        const int level = sample * 5000;
        pixels.push_back(static_cast<uint8_t>(level));
        pixels.push_back(static_cast<uint8_t>(level >> 8));
    }
    tiff.Strip(0, pixels);
    return tiff.Build();
}

Bytes MakeProfile(bool gray, const std::string& description)
{
    cmsHPROFILE profile = nullptr;
    if (gray) {
        // A gray profile is made from a 2.2 gamma curve on the D50 white point; the curve is freed
        // once the profile exists.
        cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
        profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
        cmsFreeToneCurve(curve);
    } else {
        profile = cmsCreate_sRGBProfile();
    }
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description.c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    // The first call, given no buffer, only reports the size; the second fills a buffer of that
    // size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

std::string DescriptionOf(const Bytes& bytes)
{
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    if (!profile)
        return {};
    char text[256] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    cmsCloseProfile(profile);
    return text;
}

void WriteImage(const std::string& path, const Image& image, bool gray)
{
    platform::EnsureVips();
    const bool sixteen = image.depth == 16;
    // Samples are packed into native-order 8- or 16-bit memory, which libvips copies, so the
    // buffer may go when this function returns.
    std::vector<uint8_t> memory(image.samples.size() * (sixteen ? 2 : 1));
    for (std::size_t i = 0; i < image.samples.size(); ++i) {
        if (sixteen)
            reinterpret_cast<uint16_t*>(memory.data())[i] = image.samples[i];
        else
            memory[i] = static_cast<uint8_t>(image.samples[i]);
    }
    platform::VipsImagePtr vipsImage(vips_image_new_from_memory_copy(memory.data(), memory.size(),
        image.width, image.height, image.bands, sixteen ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR));
    Check(vipsImage != nullptr, "cannot make the image");
    vipsImage->Type = gray ? (sixteen ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_B_W)
                           : (sixteen ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
    // ppi back to pixels per millimetre, e.g. 240 becomes 9.449, on both axes.
    vipsImage->Xres = vipsImage->Yres = image.ppi / 25.4;
    if (!image.icc.empty())
        vips_image_set_blob_copy(vipsImage.get(), VIPS_META_ICC_NAME, image.icc.data(), image.icc.size());
    if (!image.exif.empty())
        vips_image_set_blob_copy(vipsImage.get(), VIPS_META_EXIF_NAME, image.exif.data(), image.exif.size());
    Check(vips_image_write_to_file(vipsImage.get(), path.c_str(), nullptr) == 0, "cannot write " + path);
}

Image ReadImage(const std::string& path)
{
    platform::EnsureVips();
    return FromVips(vips_image_new_from_file(path.c_str(), nullptr));
}

Image ReadImageBuffer(const Bytes& bytes)
{
    platform::EnsureVips();
    return FromVips(vips_image_new_from_buffer(bytes.data(), bytes.size(), "", nullptr));
}

Image Pattern(int width, int height, int bands, int depth, bool alpha)
{
    Image image;
    image.width = width;
    image.height = height;
    image.bands = bands;
    image.depth = depth;
    const int max = image.Max();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int band = 0; band < bands; ++band) {
                const int i = (y * width + x) * bands + band;
                // Scatters levels over the whole range, e.g. 8 bits, three bands, i = 6, band 0
                // gives 47514 mod 256 = 154; long long keeps large images from overflowing.
                int value = static_cast<int>((static_cast<long long>(i) * 7919 + band * 104729) % (max + 1));
                // The first pixel is forced to 0 in every band and the second to the top level, so
                // both ends occur in any image of two or more pixels, except the alpha band whose
                // floor is 1.
                if (i < bands)
                    value = 0;
                else if (i < 2 * bands)
                    value = max;
                if (alpha && band == bands - 1)
                    value = std::max(value, 1);
                image.samples.push_back(static_cast<uint16_t>(value));
            }
        }
    }
    return image;
}

platform::Pixels Levels(int width, int height, int channels, int depth, const std::vector<int>& samples)
{
    // Each level k becomes k / max, e.g. 128 in 8 bits gives about 0.502 and 65535 in 16 bits
    // gives 1.
    const float max = depth == 16 ? 65535.0f : 255.0f;
    auto raster = std::make_shared<platform::Raster>(width, height, channels);
    // The count must equal the sample count of the raster just made, or std::invalid_argument is
    // thrown.
    if (samples.size() != raster->samples.size())
        throw std::invalid_argument("sample count does not match the raster");
    for (std::size_t i = 0; i < samples.size(); ++i)
        raster->samples[i] = static_cast<float>(samples[i]) / max;
    return raster;
}

Bytes Compressed(const Bytes& bytes)
{
    // compressBound gives room for the worst case, and the buffer is then cut to the size compress
    // reports.
    Bytes compressed(compressBound(bytes.size()));
    uLongf size = compressed.size();
    compress(compressed.data(), &size, bytes.data(), bytes.size());
    compressed.resize(size);
    return compressed;
}

Bytes WithFrameSize(Bytes jpeg, uint16_t width, uint16_t height)
{
    // Marker segments from after the start of image: FF, marker, 16-bit length; baseline or
    // progressive frame headers hold precision, height and width.
    for (std::size_t at = 2; at + 9 < jpeg.size(); at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])) {
        if (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2) {
            jpeg[at + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<uint8_t>(height);
            jpeg[at + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header in the JPEG");
}

Bytes PlainPng(uint32_t width, uint32_t height, const Bytes& profile)
{
    // The deflated data is one scanline: filter byte 0 and a single sample 0.
    return GrayPng(width, height, Compressed({0, 0}), profile);
}

Bytes GrayPng(uint32_t width, uint32_t height, const Bytes& imageData, const Bytes& profile)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<uint8_t>(value >> shift));
    // Bit depth 8, colour type 0 (gray), then compression, filter and interlace methods 0.
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8-bit gray
    AppendChunk(png, "IHDR", header);
    if (!profile.empty()) {
        Bytes chunk = {'i', 'c', 'c', 0, 0}; // the profile's name, then deflate
        const Bytes compressed = Compressed(profile);
        chunk.insert(chunk.end(), compressed.begin(), compressed.end());
        AppendChunk(png, "iCCP", chunk);
    }
    // IDAT carries the given bytes unchecked, so damaged or short data can sit in an otherwise
    // well-formed file.
    AppendChunk(png, "IDAT", imageData);
    AppendChunk(png, "IEND", {});
    return png;
}

} // namespace fixtures
