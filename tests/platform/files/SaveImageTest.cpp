/*
 * Tests that images are saved and opened without loss. PNG and TIFF round trips at 8 and 16 bits
 * keep samples, resolution and the ICC profile's description. The 8-bit formats are covered too:
 * JPEG flattens alpha over white and WebP keeps it. Every TIFF compression keeps every 16-bit
 * level. Replacing an existing file keeps its permissions and its links, and a failure or a signal
 * leaves the old file or nothing behind. Documents either come from fixture images written into a
 * ScratchFolder and read with OpenImage, or are built directly, like Uniform's single 16-bit
 * layer.
 */
#include "ImageFile.h"

#include "Fixtures.h"
#include "ReplaceFile.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using fixtures::Bytes;
using platform::ColorMode;
using platform::Document;

// One parameter set: extension carries its leading dot, depth is bits per sample, gray picks one
// colour channel instead of three, and alpha adds one more channel.
struct RoundTrip {
    const char* extension;
    int depth;
    bool gray;
    bool alpha;
};

// Skips the extension's dot because gtest parameter names may hold only letters, digits and
// underscores, e.g. {".tif", 16, true, false} gives "tif16GrayOpaque".
std::string Name(const RoundTrip& test)
{
    return std::string(test.extension + 1) + std::to_string(test.depth) + (test.gray ? "Gray" : "Rgb")
        + (test.alpha ? "Alpha" : "Opaque");
}

// Lets gtest print a failing parameter by the same name instead of as raw bytes.
void PrintTo(const RoundTrip& test, std::ostream* out)
{
    *out << Name(test);
}

class LosslessRoundTrip : public ::testing::TestWithParam<RoundTrip> { };

TEST_P(LosslessRoundTrip, KeepsPixelsDepthResolutionAndProfile)
{
    const RoundTrip test = GetParam();
    const int colors = test.gray ? 1 : 3;
    // Band count is colours plus the optional alpha, so an RGB image with alpha has four bands.
    fixtures::Image original = fixtures::Pattern(5, 3, colors + (test.alpha ? 1 : 0), test.depth, test.alpha);
    original.ppi = 300.0;
    const std::string description = test.gray ? "Dozerid test gray" : "Dozerid test RGB";
    original.icc = fixtures::MakeProfile(test.gray, description);
    fixtures::ScratchFolder folder;
    const std::string in = folder.Path(std::string("in") + test.extension);
    fixtures::WriteImage(in, original, test.gray);

    // Opening must report the written mode, depth, 300 ppi and the profile's description as its
    // name, and a single layer. An opaque file opens as a background layer named "Background", one
    // with alpha as "Layer 0".
    const Document document = platform::OpenImage(in);
    const platform::DocumentContent& content = document.content;
    EXPECT_EQ(content.mode, test.gray ? ColorMode::Grayscale : ColorMode::RGB);
    EXPECT_EQ(content.depth, test.depth);
    EXPECT_EQ(content.resolution, 300.0);
    EXPECT_EQ(content.profileName, description);
    ASSERT_EQ(content.layers.size(), 1u);
    const platform::Layer& layer = content.layers[0];
    EXPECT_EQ(layer.background, !test.alpha);
    EXPECT_EQ(layer.name, test.alpha ? "Layer 0" : "Background");
    ASSERT_EQ(layer.pixels->samples.size(), original.samples.size());
    // Opened samples are floats: each stored integer divided by original.Max(), so if that is 255
    // a stored 51 opens as 0.2. The ASSERT stops at the first mismatch rather than reporting
    // thousands.
    const auto max = static_cast<float>(original.Max());
    for (std::size_t i = 0; i < original.samples.size(); ++i)
        ASSERT_EQ(layer.pixels->samples[i], static_cast<float>(original.samples[i]) / max) << "sample " << i;

    const std::string out = folder.Path(std::string("out") + test.extension);
    // Saving the opened document must give back the exact integer samples, so the float-to-level
    // conversion has to land on the same levels. The resolution is only checked to within 0.01
    // ppi.
    platform::SaveImage(document, out);
    const fixtures::Image saved = fixtures::ReadImage(out);
    EXPECT_EQ(saved.depth, test.depth);
    EXPECT_EQ(saved.bands, original.bands);
    EXPECT_EQ(saved.samples, original.samples);
    EXPECT_NEAR(saved.ppi, 300.0, 0.01);
    EXPECT_EQ(fixtures::DescriptionOf(saved.icc), description);
}

std::vector<RoundTrip> LosslessCases()
{
    // Two extensions × two depths × gray or colour × alpha or not gives 16 cases.
    std::vector<RoundTrip> cases;
    for (const char* extension : {".png", ".tif"})
        for (int depth : {8, 16})
            for (bool gray : {false, true})
                for (bool alpha : {false, true})
                    cases.push_back({extension, depth, gray, alpha});
    return cases;
}

// The lambda names each instance with Name, so runs read like PngAndTiff/png8RgbAlpha.
INSTANTIATE_TEST_SUITE_P(PngAndTiff, LosslessRoundTrip, ::testing::ValuesIn(LosslessCases()),
    [](const auto& info) { return Name(info.param); });

// A uniform 16 x 16 document of one 16-bit colour; uniform blocks survive lossy formats nearly exactly.
Document Uniform(ColorMode mode, const std::vector<int>& pixel, bool alpha)
{
    // The channel count comes from pixel; when alpha is set its last entry is the alpha level, as
    // in {65535, 0, 26214, 32768}.
    const int channels = static_cast<int>(pixel.size());
    std::vector<int> samples;
    for (int i = 0; i < 16 * 16; ++i)
        samples.insert(samples.end(), pixel.begin(), pixel.end());
    Document document;
    document.content.mode = mode;
    document.content.depth = 16;
    document.content.width = 16;
    document.content.height = 16;
    platform::Layer layer;
    // Only an opaque document gets a background layer, matching what OpenImage gives for opaque
    // files above.
    layer.background = !alpha;
    layer.pixels = fixtures::Levels(16, 16, channels, 16, samples);
    document.content.layers = {layer};
    return document;
}

TEST(SaveImage, WritesEightBitFormatsAndFlattensJpegOverWhite)
{
    // 16-bit (65535, 0, 26214) at alpha 32768 / 65535; in 8 bits over white: c * a + 255 * (1 - a).
    const double alpha = 32768.0 / 65535.0;
    // The 16-bit colour in 8 bits: 65535 → 255, 0 → 0, 26214 → 0.4 × 255 = 102.
    const double colour[] = {255.0, 0.0, 26214.0 / 65535.0 * 255.0};
    const Document document = Uniform(ColorMode::RGB, {65535, 0, 26214, 32768}, true);
    const struct {
        const char* file;
        int bands;
        bool overWhite;
    } cases[] = {{"out.jpg", 3, true}, {"out.jpeg", 3, true}, {"out.webp", 4, false}};
    fixtures::ScratchFolder folder;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file);
        platform::SaveImage(document, folder.Path(test.file));
        const fixtures::Image saved = fixtures::ReadImage(folder.Path(test.file));
        EXPECT_EQ(saved.depth, 8);
        ASSERT_EQ(saved.bands, test.bands);
        for (int c = 0; c < 3; ++c) {
            // Over white with alpha ≈ 0.50001: red 255 × a + 255 × (1 − a) = 255, green about
            // 127.5, blue about 178.5. WebP keeps the unflattened colour. The tolerance of 3
            // absorbs lossy rounding.
            const double expected = test.overWhite ? colour[c] * alpha + 255.0 * (1.0 - alpha) : colour[c];
            EXPECT_NEAR(saved.At(7, 7, c), expected, 3.0) << "channel " << c;
        }
        if (test.bands == 4) {
            // WebP must keep alpha as about 0.50001 × 255 ≈ 127.5.
            EXPECT_NEAR(saved.At(7, 7, 3), alpha * 255.0, 1.0);
        }
    }
}

TEST(SaveImage, KeepsGrayscaleGray)
{
    // Uniform builds a 16-bit document, while the JPEG comes back with 8 bits, so each reading is
    // scaled by saved.Max() to 0–255 before comparing with 51.
    const Document document = Uniform(ColorMode::Grayscale, {13107}, false); // 0.2 = 51 / 255
    fixtures::ScratchFolder folder;
    for (const char* file : {"gray.png", "gray.tif", "gray.jpg"}) {
        SCOPED_TRACE(file);
        platform::SaveImage(document, folder.Path(file));
        const fixtures::Image saved = fixtures::ReadImage(folder.Path(file));
        EXPECT_EQ(saved.bands, 1);
        EXPECT_NEAR(saved.At(3, 3, 0) * 255.0 / saved.Max(), 51.0, 1.0);
    }
}

TEST(SaveImage, KeepsTheExifBlockOfAJpeg)
{
    fixtures::ScratchFolder folder;
    fixtures::Image image = fixtures::Pattern(8, 8, 3, 8, false);
    // The EXIF block from the fixture camera is written into the JPEG, and it must survive both
    // the open and a second save. It is checked through the exifText of the file opened again.
    image.exif = fixtures::CameraExif(true);
    fixtures::WriteImage(folder.Path("camera.jpg"), image, false);
    const Document document = platform::OpenImage(folder.Path("camera.jpg"));

    platform::SaveImage(document, folder.Path("again.jpg"));
    const std::string text = platform::OpenImage(folder.Path("again.jpg")).exifText;
    EXPECT_NE(text.find("EXIF tag 1271 Dozerid Camera"), std::string::npos) << text;
    EXPECT_NE(text.find("EXIF tag 133434 1/125"), std::string::npos) << text;
    EXPECT_NE(text.find("EXIF tag 134867 400"), std::string::npos) << text;
}

// Every 16-bit level once per channel, neighbours far apart (as in grain): R = y * 256 + x,
// G = 65535 - R, B = R * 40503 mod 65536 (odd, so every level too).
uint16_t EveryLevel(int x, int y, int channel)
{
    // Over the 256 × 256 image, red runs through 0…65535 once. Multiplying by the odd 40503 modulo
    // 65536 is a permutation, so blue does too. For x = 1, y = 2: R = 513, G = 65022, B = 20778039
    // mod 65536 = 3127. Even 65535 × 40503 fits in 32 bits.
    const uint32_t red = static_cast<uint32_t>(y * 256 + x);
    const uint32_t levels[] = {red, 65535 - red, (red * 40503) % 65536};
    return static_cast<uint16_t>(levels[channel]);
}

TEST(SaveImage, EveryTiffCompressionKeepsEverySixteenBitLevelForLibtiff)
{
    std::vector<int> samples;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 3; ++c)
                samples.push_back(EveryLevel(x, y, c));
    Document document;
    document.content.mode = ColorMode::RGB;
    document.content.depth = 16;
    document.content.width = 256;
    document.content.height = 256;
    platform::Layer layer;
    layer.background = true;
    layer.pixels = fixtures::Levels(256, 256, 3, 16, samples);
    document.content.layers = {layer};

    const struct {
        const char* name;
        uint16_t compression; // the TIFF tag's value
    } cases[] = {{"fast", COMPRESSION_ZSTD}, {"smallest", COMPRESSION_ZSTD}, {"compatible", COMPRESSION_ADOBE_DEFLATE}};
    fixtures::ScratchFolder folder;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto compression = platform::TiffCompressionNamed(test.name);
        ASSERT_TRUE(compression);
        const std::string path = folder.Path(std::string(test.name) + ".tif");
        // The named compression is passed as the save option.
        platform::SaveImage(document, path, {*compression});

        // The file is read with libtiff directly rather than through the fixtures, so the tags are
        // what libtiff sees. The unique_ptr closes the file even when an ASSERT returns early.
        const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
        ASSERT_NE(tiff, nullptr);
        // One uint16_t serves all three reads because libtiff stores compression, bits per sample
        // and samples per pixel as 16-bit fields.
        uint16_t tag = 0;
        ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_COMPRESSION, &tag));
        EXPECT_EQ(tag, test.compression);
        ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, &tag));
        EXPECT_EQ(tag, 16);
        ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &tag));
        ASSERT_EQ(tag, 3);
        std::vector<uint16_t> row(256 * 3);
        // Mismatches are counted rather than each of the 196608 samples being checked, so a
        // failure reports one number.
        int wrong = 0;
        for (int y = 0; y < 256; ++y) {
            // TIFFReadScanline returns 1 on success. Each row holds 256 interleaved RGB triples.
            ASSERT_EQ(TIFFReadScanline(tiff.get(), row.data(), static_cast<uint32_t>(y)), 1) << "row " << y;
            for (int x = 0; x < 256; ++x)
                for (int c = 0; c < 3; ++c)
                    wrong += row[x * 3 + c] != EveryLevel(x, y, c);
        }
        EXPECT_EQ(wrong, 0);
        // The platform's own reader must also give back the same normalized samples.
        EXPECT_EQ(platform::OpenImage(path).content.layers.at(0).pixels->samples, layer.pixels->samples);
    }
}

TEST(SaveImage, ReplacingAFileKeepsItsPermissions)
{
    fixtures::ScratchFolder folder;
    const std::string path = folder.Path("shared.png");
    // The old content is three bytes, not a PNG, so the save must replace the file regardless of
    // what it holds.
    fixtures::WriteFile(path, {'o', 'l', 'd'});
    std::filesystem::permissions(path,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
            | std::filesystem::perms::group_read);
    platform::SaveImage(Uniform(ColorMode::RGB, {0, 0, 0}, false), path);
    EXPECT_EQ(fixtures::ReadImage(path).width, 16);
    // Masking with perms::all compares only the nine read, write and execute bits, ignoring set-id
    // and sticky bits.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
            | std::filesystem::perms::group_read);
}

// Expects SaveImage to fail naming the path and `reason`, leaving exactly `remaining` in the folder.
void ExpectFailedSave(const Document& document, const std::string& path, const std::string& reason,
    const fixtures::ScratchFolder& folder, const std::vector<std::string>& remaining)
{
    // A save that returns counts as a failure. An exception other than FileError leaves the helper
    // and fails the test. The folder listing is checked afterwards, so even a refused save must
    // not leave temporary files behind.
    try {
        platform::SaveImage(document, path);
        ADD_FAILURE() << "saved " << path;
    } catch (const platform::FileError& error) {
        EXPECT_EQ(error.path, path);
        EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
    EXPECT_EQ(folder.Names(), remaining);
}

TEST(SaveImage, RefusesWhatItCannotWriteAndLeavesNothing)
{
    const Document rgb = Uniform(ColorMode::RGB, {1, 2, 3}, false);
    fixtures::ScratchFolder folder;
    // Each refusal must leave the folder empty: an unknown extension, where the message lists the
    // accepted ones, a name without extension, a folder that does not exist, and a CMYK document.
    ExpectFailedSave(rgb, folder.Path("picture.bmp"), ".png, .jpg, .jpeg, .tif, .tiff, .webp", folder, {});
    ExpectFailedSave(rgb, folder.Path("picture"), "no file extension", folder, {});
    ExpectFailedSave(rgb, folder.Path("missing/picture.png"), "does not exist", folder, {});
    ExpectFailedSave(
        Uniform(ColorMode::CMYK, {1, 2, 3, 4}, false), folder.Path("print.tif"), "CMYK", folder, {});
}

TEST(SaveImage, AFailedWriteLeavesTheExistingFileIntact)
{
    fixtures::ScratchFolder folder;
    const std::string path = folder.Path("photo.png");
    const Bytes old = {'o', 'l', 'd'};
    fixtures::WriteFile(path, old);
    // Noise compresses badly, so the PNG is far larger than the file-size limit below.
    fixtures::Image noise = fixtures::Pattern(64, 64, 3, 16, false);
    fixtures::WriteImage(folder.Path("noise.png"), noise, false);
    const Document document = platform::OpenImage(folder.Path("noise.png"));
    // The noise file is removed so that photo.png should be the only name left after the failed
    // save.
    std::filesystem::remove(folder.Path("noise.png"));

    // Writes past 4 KiB fail with EFBIG instead of raising SIGXFSZ.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit {};
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit limit = previousLimit;
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    ExpectFailedSave(document, path, "File too large", folder, {"photo.png"});
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(fixtures::ReadFile(path), old);
}

TEST(SaveImage, AFolderWithoutWritePermissionLeavesTheExistingFileIntact)
{
    // The superuser bypasses directory permission bits, so the save would not fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    fixtures::ScratchFolder folder;
    const std::string path = folder.Path("photo.png");
    fixtures::WriteFile(path, {'o', 'l', 'd'});
    // Leaving the folder only read and search permission means no new entry can be created in it.
    // The test expects the save to fail and photo.png to keep its old bytes.
    std::filesystem::permissions(
        folder.Path(""), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ExpectFailedSave(
        Uniform(ColorMode::RGB, {1, 2, 3}, false), path, "permission denied", folder, {"photo.png"});
    EXPECT_EQ(fixtures::ReadFile(path), (Bytes {'o', 'l', 'd'}));
}

TEST(SaveImage, AnOutputThatIsALinkStaysALinkToTheSavedFile)
{
    namespace fs = std::filesystem;
    fixtures::ScratchFolder folder;
    fs::create_directory(folder.Path("pictures"));
    const std::string target = folder.Path("pictures/target.png");
    fixtures::WriteFile(target, {'o', 'l', 'd'});
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A link to a link to the file, the first relative to its folder.
    fs::create_symlink("pictures/target.png", folder.Path("link.png"));
    fs::create_symlink(folder.Path("link.png"), folder.Path("chain.png"));

    // Saving through the chain must keep both links, write the new picture into target with its
    // permissions intact, and add no name at the top of the folder.
    platform::SaveImage(Uniform(ColorMode::RGB, {0, 0, 0}, false), folder.Path("chain.png"));
    EXPECT_TRUE(fs::is_symlink(folder.Path("chain.png")));
    EXPECT_TRUE(fs::is_symlink(folder.Path("link.png")));
    EXPECT_EQ(fixtures::ReadImage(target).width, 16);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.Names(), (std::vector<std::string> {"chain.png", "link.png", "pictures"}));
}

TEST(SaveImage, BeingStoppedWhileWritingLeavesNoPartialFile)
{
    // Forked where it stands ("fast"), so that the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Each signal gets a fresh folder, so leftovers from one run cannot pass for the other.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        fixtures::ScratchFolder folder;
        const std::string path = folder.Path("photo.png");
        // The callback writes half a file to the temporary path and raises the signal in the
        // forked child. KilledBySignal demands the child still dies by that signal, and the empty
        // folder afterwards shows the temporary file was removed and photo.png never created.
        EXPECT_EXIT(platform::ReplaceFile(path,
                        [signal](const std::string& temporaryPath) {
                            std::ofstream(temporaryPath) << "half a picture";
                            raise(signal);
                        }),
            ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(folder.Names(), std::vector<std::string> {}) << "the partial file is gone";
    }
}

} // namespace
