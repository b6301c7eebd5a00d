/*
 * Tests platform::OpenImage and platform::OpenImageHeader against image files built in a scratch
 * folder, either through the fixtures or directly with libvips and hand-assembled bytes. Each test
 * writes a file, opens it, then checks the resulting Document: its format, mode, depth, size,
 * resolution, layers, history, EXIF text and the warnings passed to the callback. Refusals are
 * checked by catching platform::FileError and searching its message for the path and a reason. The
 * tests that build images with libvips call platform::EnsureVips first.
 */
#include "ImageFile.h"

#include "Fixtures.h"
#include "VipsSupport.h"

#include <gtest/gtest.h>
#include <vips/vips.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using fixtures::Bytes;
using platform::ColorMode;
using platform::Document;

// Copies the first size bytes; size must not exceed bytes.size(), because the iterator is advanced
// without a check.
Bytes FirstPart(const Bytes& bytes, std::size_t size)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// The file's messages while it is opened.
std::vector<std::string> WarningsOpening(const std::string& path)
{
    std::vector<std::string> warnings;
    // Each warning the callback receives is appended in order, and the returned Document is
    // dropped, so only the messages reach the caller.
    platform::OpenImage(path, [&](const std::string& warning) { warnings.push_back(warning); });
    return warnings;
}

TEST(OpenImage, DescribesTheFileItOpened)
{
    const struct {
        const char* file;
        const char* format;
    } cases[] = {{"photo.png", "PNG"}, {"photo.jpg", "JPEG"}, {"photo.tif", "TIFF"}, {"photo.webp", "WebP"}};
    fixtures::ScratchFolder folder;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file);
        const std::string path = folder.Path(test.file);
        // Pattern(4, 3, ...) gives the 4 x 3 size checked below.
        fixtures::WriteImage(path, fixtures::Pattern(4, 3, 3, 8, false), false);

        const Document document = platform::OpenImage(path);
        EXPECT_EQ(document.title, test.file);
        EXPECT_EQ(document.path, path);
        EXPECT_EQ(document.format, test.format);
        EXPECT_EQ(document.content.mode, ColorMode::RGB);
        EXPECT_EQ(document.content.width, 4);
        EXPECT_EQ(document.content.height, 3);
        EXPECT_EQ(document.content.profileName, "None");
        EXPECT_TRUE(document.content.iccProfile.empty());
        // Opening records exactly one history state, named Open, and makes it the current one.
        ASSERT_EQ(document.history.size(), 1u);
        EXPECT_EQ(document.history[0].name, "Open");
        EXPECT_EQ(document.currentState, 0);
        ASSERT_EQ(document.history[0].content.layers.size(), 1u);
        // pixels is a shared pointer, so this checks that the Open state and the current content
        // hold one raster object, not two equal copies.
        EXPECT_EQ(document.history[0].content.layers[0].pixels, document.content.layers[0].pixels);
    }
}

// Splits exifText at each carriage return; two separators in a row yield an empty piece, while a
// trailing one adds none, e.g. "a\rb\r" gives "a" and "b".
std::vector<std::string> SplitPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos)
            end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

TEST(OpenImage, ReadsTheExifOfAJpeg)
{
    fixtures::ScratchFolder folder;
    const std::string path = folder.Path("camera.jpg");
    fixtures::Image image = fixtures::Pattern(8, 8, 3, 8, false);
    // CameraExif supplies the block whose exposure and ISO values are checked below.
    image.exif = fixtures::CameraExif();
    fixtures::WriteImage(path, image, false);

    const Document document = platform::OpenImage(path);
    ASSERT_GE(document.exifData.size(), 8u);
    EXPECT_EQ(document.exifData[0], 'I') << "the raw block starts at the TIFF structure";

    int previous = -1;
    std::string exposure;
    std::string iso;
    for (const std::string& piece : SplitPieces(document.exifText)) {
        int tag = -1;
        int consumed = 0;
        // Every piece must match the prefix and an integer; %n stores how many characters were
        // consumed, including the spaces after the number, so substr(consumed) is the value text
        // alone.
        ASSERT_EQ(std::sscanf(piece.c_str(), "EXIF tag 1%d %n", &tag, &consumed), 1) << piece;
        // Tags must strictly increase from piece to piece, and previous starting at -1 lets the
        // first tag pass.
        EXPECT_GT(tag, previous) << "tags ascend";
        previous = tag;
        // The values of these two tags are kept for the exposure and ISO checks after the loop.
        if (tag == 33434)
            exposure = piece.substr(consumed);
        if (tag == 34867)
            iso = piece.substr(consumed);
    }
    EXPECT_EQ(exposure, "1/125");
    EXPECT_EQ(iso, "400");
}

TEST(OpenImage, OpensCmykAndLabWithTheirChannels)
{
    platform::EnsureVips();
    fixtures::ScratchFolder folder;

    const std::string cmykPath = folder.Path("print.tif");
    // Two CMYK pixels of four 8-bit samples each, made into a 2 x 1 four-band image.
    const uint8_t cmyk[] = {0, 64, 128, 255, 10, 20, 30, 40};
    platform::VipsImagePtr cmykImage(
        vips_image_new_from_memory_copy(cmyk, sizeof cmyk, 2, 1, 4, VIPS_FORMAT_UCHAR));
    // Without this interpretation the four bands would carry no CMYK meaning in the written file.
    cmykImage->Type = VIPS_INTERPRETATION_CMYK;
    ASSERT_EQ(vips_image_write_to_file(cmykImage.get(), cmykPath.c_str(), nullptr), 0);
    const Document print = platform::OpenImage(cmykPath);
    EXPECT_EQ(print.content.mode, ColorMode::CMYK);
    ASSERT_EQ(print.content.layers.at(0).pixels->channels, 4);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(print.content.layers[0].pixels->samples[i], cmyk[i] / 255.0f);

    // L 40, a 20, b -30 in the Lab encoding of documents: 0.4, 148 / 255, 98 / 255.
    const float lab[] = {40.0f, 20.0f, -30.0f};
    platform::VipsImagePtr labImage(
        vips_image_new_from_memory_copy(lab, sizeof lab, 1, 1, 3, VIPS_FORMAT_FLOAT));
    labImage->Type = VIPS_INTERPRETATION_LAB;
    const struct {
        const char* file;
        int (*pack)(VipsImage*, VipsImage**, ...);
        int depth;
        float tolerance; // the packing's own rounding
    } labCases[] = {{"lab8.tif", vips_Lab2LabQ, 8, 1.0f / 255}, {"lab16.tif", vips_Lab2LabS, 16, 1e-4f}};
    for (const auto& test : labCases) {
        SCOPED_TRACE(test.file);
        VipsImage* packed = nullptr;
        // The trailing nullptr ends libvips' variadic option list.
        ASSERT_EQ(test.pack(labImage.get(), &packed, nullptr), 0);
        platform::VipsImagePtr owned(packed);
        const std::string path = folder.Path(test.file);
        ASSERT_EQ(vips_image_write_to_file(owned.get(), path.c_str(), nullptr), 0);

        const Document document = platform::OpenImage(path);
        EXPECT_EQ(document.content.mode, ColorMode::Lab);
        EXPECT_EQ(document.content.depth, test.depth);
        const platform::Samples& samples = document.content.layers.at(0).pixels->samples;
        ASSERT_EQ(samples.size(), 3u);
        EXPECT_NEAR(samples[0], 0.4f, test.tolerance);
        EXPECT_NEAR(samples[1], 148.0f / 255, test.tolerance);
        EXPECT_NEAR(samples[2], 98.0f / 255, test.tolerance);
    }
}

TEST(OpenImage, ReadsHandMadeFilesWithoutResolutionAt72Ppi)
{
    // 3 x 1 gray, 8 bits, one uncompressed strip, no resolution tags.
    fixtures::TiffBuilder tiff;
    tiff.Shorts(0, 256, {3}); // ImageWidth
    tiff.Shorts(0, 257, {1}); // ImageLength
    tiff.Shorts(0, 258, {8}); // BitsPerSample
    tiff.Shorts(0, 259, {1}); // Compression: none
    tiff.Shorts(0, 262, {1}); // PhotometricInterpretation: black is zero
    tiff.Shorts(0, 277, {1}); // SamplesPerPixel
    tiff.Shorts(0, 278, {1}); // RowsPerStrip
    // One strip with the three gray samples, matching RowsPerStrip 1 for a one-row image.
    tiff.Strip(0, {0, 128, 255});
    fixtures::ScratchFolder folder;
    const std::string path = folder.Path("plain.tif");
    fixtures::WriteFile(path, tiff.Build());

    const Document document = platform::OpenImage(path);
    // With no resolution tags the document falls back to 72 pixels per inch.
    EXPECT_EQ(document.content.resolution, 72.0);
    EXPECT_EQ(document.content.mode, ColorMode::Grayscale);
    EXPECT_EQ(document.content.depth, 8);
    const platform::Layer& layer = document.content.layers.at(0);
    // A single-image file opens as one background layer named Background.
    EXPECT_TRUE(layer.background);
    EXPECT_EQ(layer.name, "Background");
    ASSERT_EQ(layer.pixels->channels, 1);
    // Levels map to level / 255: 0, 128 / 255 and 1.
    EXPECT_EQ(layer.pixels->samples, (platform::Samples {0.0f, 128.0f / 255.0f, 1.0f}));

    const std::string png = folder.Path("plain.png");
    fixtures::WriteFile(png, fixtures::PlainPng(1, 1));
    // The 1 x 1 PlainPng must also open at 72.
    EXPECT_EQ(platform::OpenImage(png).content.resolution, 72.0);
}

TEST(OpenImage, RefusesFilesWithTheFileAndTheReason)
{
    fixtures::ScratchFolder folder;
    platform::EnsureVips();
    // Each case creates the file at its path, or leaves it absent, and names the text the error
    // message must contain.
    const struct {
        const char* name;
        const char* file;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"missing", "missing.png", [](const std::string&) {}, "no such file"},
        {"folder", "folder.png", [](const std::string& path) { std::filesystem::create_directory(path); },
            "folder"},
        {"text", "notes.png", [](const std::string& path) { fixtures::WriteFile(path, Bytes(100, 'x')); },
            "not an image"},
        {"truncated", "cut.jpg",
            [](const std::string& path) {
                // A 64 x 64 JPEG that is then cut to the first half of its bytes.
                fixtures::WriteImage(path, fixtures::Pattern(64, 64, 3, 8, false), false);
                const Bytes whole = fixtures::ReadFile(path);
                fixtures::WriteFile(path,
                    Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
            },
            "truncated"},
        {"float samples", "float.tif",
            [](const std::string& path) {
                // Two 32-bit float samples, written as a one-band 2 x 1 image.
                const float samples[] = {0.5f, 0.25f};
                platform::VipsImagePtr image(
                    vips_image_new_from_memory_copy(samples, sizeof samples, 2, 1, 1, VIPS_FORMAT_FLOAT));
                vips_image_write_to_file(image.get(), path.c_str(), nullptr);
            },
            "32-bit float"},
        {"too wide, refused before decoding", "wide.png",
            [](const std::string& path) { fixtures::WriteFile(path, fixtures::PlainPng(40000, 1)); }, "too large"},
        {"too many pixels, refused before decoding", "huge.png",
            [](const std::string& path) { fixtures::WriteFile(path, fixtures::PlainPng(30000, 30000)); },
            // 30000 x 30000 pixels at 75 bytes each: 67.5 GB; 8 GiB / 75 bytes: 114.5 million pixels.
            "too large (30000 x 30000 pixels; at most 30000 pixels on a side and 114 megapixels: effects hold "
            "about 75 bytes per pixel, so this picture would need 68 GB of memory)"},
        {"another image format", "native.v",
            [](const std::string& path) {
                fixtures::WriteImage(path, fixtures::Pattern(2, 2, 3, 8, false), false);
            },
            "unsupported file format"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string path = folder.Path(test.file);
        test.make(path);
        // Opening must throw FileError; returning normally adds a failure, and any other exception
        // type escapes and fails the test.
        try {
            platform::OpenImage(path);
            ADD_FAILURE() << "opened";
        } catch (const platform::FileError& error) {
            EXPECT_EQ(error.path, path);
            const std::string message = error.what();
            // The message must name the path as well as the reason.
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(test.reason), std::string::npos) << message;
        }
    }
}

TEST(OpenImage, FilesHoldingFarLessDataThanTheirSizeAreRefusedBeforeDecoding)
{
    fixtures::ScratchFolder folder;
    const std::string sample = folder.Path("sample.jpg");
    // The 16 x 16 sample is the source whose frame size the 9000 x 9000 case below rewrites.
    fixtures::WriteImage(sample, fixtures::Pattern(16, 16, 1, 8, false), true);
    const std::string photo = folder.Path("photo.png");
    fixtures::WriteImage(photo, fixtures::Pattern(64, 64, 3, 8, false), false);
    const struct {
        const char* name;
        const char* file;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        // Deflate makes at most 1032 bytes of one: 8000 rows of a filter byte and 10000 samples
        // need 8000 x 10001 / 1032 = 77527.1 bytes.
        {"a PNG of a few bytes", "claims.png", fixtures::PlainPng(10000, 8000),
            "where 10000 x 8000 pixels need at least 77527 bytes"},
        // One gray component: 1125 x 1125 blocks of 8 x 8 pixels, at least a bit each: 158203.1 bytes.
        {"a JPEG of 16 x 16 pixels", "claims.jpg", fixtures::WithFrameSize(fixtures::ReadFile(sample), 9000, 9000),
            "where 9000 x 9000 pixels need at least 158204 bytes"},
        {"a PNG cut inside its image data", "cut.png",
            FirstPart(fixtures::ReadFile(photo), fixtures::ReadFile(photo).size() * 6 / 10),
            "the file ends before its pixel data does"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string path = folder.Path(test.file);
        fixtures::WriteFile(path, test.bytes);
        // Both the full open and the header-only open must refuse each file, so the size check
        // holds without decoding; nullptr is passed for the warning callback.
        for (const auto& open : {platform::OpenImage, platform::OpenImageHeader}) {
            try {
                open(path, nullptr);
                ADD_FAILURE() << "opened";
            } catch (const platform::FileError& error) {
                const std::string message = error.what();
                // The shared wording is checked first, then the case's reason with its derived
                // byte count.
                EXPECT_NE(message.find("damaged or truncated image file ("), std::string::npos) << message;
                EXPECT_NE(message.find(test.reason), std::string::npos) << message;
            }
        }
    }
}

TEST(OpenImage, TheHeaderAloneGivesTheFactsWithoutDecoding)
{
    // Enough image data for 300 x 200 pixels, but not deflate: decoding fails, the header reads.
    fixtures::ScratchFolder folder;
    const std::string path = folder.Path("undecodable.png");
    fixtures::WriteFile(path, fixtures::GrayPng(300, 200, Bytes(2000, 0x55)));

    // The header open yields format, mode, depth, size and one background layer while decoding
    // nothing.
    const Document header = platform::OpenImageHeader(path);
    EXPECT_EQ(header.format, "PNG");
    EXPECT_EQ(header.content.mode, ColorMode::Grayscale);
    EXPECT_EQ(header.content.depth, 8);
    EXPECT_EQ(header.content.width, 300);
    EXPECT_EQ(header.content.height, 200);
    ASSERT_EQ(header.content.layers.size(), 1u);
    EXPECT_TRUE(header.content.layers.front().background);
    EXPECT_EQ(header.content.layers.front().pixels, nullptr) << "nothing was decoded";

    // The full open decodes the same data and must fail.
    EXPECT_THROW(platform::OpenImage(path), platform::FileError);
}

TEST(OpenImage, SaysWhenOnlyTheFirstPageOfAFileIsOpened)
{
    fixtures::ScratchFolder folder;
    platform::EnsureVips();
    // The same three-page image is written as a multi-page TIFF and as an animated WebP.
    for (const char* file : {"pages.tif", "frames.webp"}) {
        SCOPED_TRACE(file);
        // Three pages of 4 x 2 pixels, stacked as libvips keeps them; each of another grey, as
        // animations merge frames that are alike.
        std::vector<uint8_t> samples(4 * 6 * 3);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<uint8_t>(i / (4 * 2 * 3) * 80);
        platform::VipsImagePtr image(
            vips_image_new_from_memory_copy(samples.data(), samples.size(), 4, 6, 3, VIPS_FORMAT_UCHAR));
        image->Type = VIPS_INTERPRETATION_sRGB;
        // A page height of 2 is what splits the 6 rows into 3 pages on write.
        vips_image_set_int(image.get(), VIPS_META_PAGE_HEIGHT, 2);
        const std::string path = folder.Path(file);
        ASSERT_EQ(vips_image_write_to_file(image.get(), path.c_str(), nullptr), 0) << platform::TakeVipsError();

        const std::vector<std::string> warnings = WarningsOpening(path);
        // Exactly one warning, giving the page count.
        EXPECT_EQ(warnings, std::vector<std::string> {"it has 3 pages or frames; only the first is used"});
        // The opened document keeps only the first page's 2 rows.
        EXPECT_EQ(platform::OpenImage(path).content.height, 2);
    }
}

} // namespace
