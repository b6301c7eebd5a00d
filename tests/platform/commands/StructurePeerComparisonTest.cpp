// The structural commands beside ImageMagick's convert on the same files: Image Size (bicubic
// halving), Grayscale conversion and Crop. Inputs are written with the platform's SaveImage.
#include "Fixtures.h"
#include "ImageFile.h"
#include "StructureTest.h"

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// Runs ImageMagick's convert; the arguments are paths in a scratch folder and plain options.
void Convert(const std::string& arguments)
{
    const std::string command = "convert " + arguments + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0)
        << "ImageMagick's convert failed (scripts/setup.sh installs it): " << command;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Smooth waves with a hard vertical edge: what photographs hold, without noise that would
// measure only the kernels' finest differences.
Document Waves(int width, int height, int depth)
{
    const int top = depth == 16 ? 65535 : 255;
    std::vector<int> samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const double value = 0.5 + 0.31 * std::sin(x * 0.21 + c) * std::cos(y * 0.17)
                    + (x > width / 2 ? 0.15 : -0.15);
                samples.push_back(static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * top)));
            }
        }
    }
    Document document = EmptyDocument(width, height, ColorMode::RGB, depth);
    document.content.layers.push_back(
        MakeLayer("Background", LevelPixels(width, height, 3, samples, depth), true));
    return document;
}

struct Difference {
    int largest = 0;
    double mean = 0;
};

// Our pixels against the peer's, channel by channel, in the levels of our depth (the peer's
// levels rounded to them); the peer's file may hold gray as one band.
Difference Compare(const Pixels& ours, const fixtures::Image& theirs, int depth)
{
    const double scale = (depth == 16 ? 65535.0 : 255.0) / theirs.Max();
    EXPECT_EQ(ours->width, theirs.width);
    EXPECT_EQ(ours->height, theirs.height);
    Difference difference;
    long total = 0;
    int count = 0;
    for (int y = 0; y < std::min(ours->height, theirs.height); ++y) {
        for (int x = 0; x < std::min(ours->width, theirs.width); ++x) {
            for (int c = 0; c < ours->channels; ++c) {
                const int band = std::min(c, theirs.bands - 1);
                const int level = static_cast<int>(std::lround(theirs.At(x, y, band) * scale));
                const int delta = std::abs(LevelAt(ours, x, y, c, depth) - level);
                difference.largest = std::max(difference.largest, delta);
                total += delta;
                ++count;
            }
        }
    }
    difference.mean = count > 0 ? static_cast<double>(total) / count : 0.0;
    return difference;
}

class PeerComparisonTest : public StructureTest {
protected:
    fixtures::ScratchFolder folder;
};

TEST_F(PeerComparisonTest, BicubicHalvingMatchesCatmullRomResizing)
{
    // Both widen the Catmull-Rom kernel by the factor and align pixel centres. ImageMagick
    // writes 16 bits (its 8-bit output cuts fractions off, which would add half a level),
    // rounded here to 8. libvips tabulates the kernel at fixed sub-pixel steps, so a level may
    // still differ where rounding tips (1 seen; 2 allowed) and rarely: a tenth of a level on average.
    Document& document = Add(Waves(96, 64, 8));
    const std::string in = folder.Path("waves.png");
    SaveImage(document, in);
    Convert(Quoted(in) + " -filter Catrom -resize 50% -depth 16 " + Quoted(folder.Path("peer.png")));

    ActionDescriptor half;
    half.Put(C("Wdth"), UnitFloat {C("#Prc"), 50});
    half.Put(C("CnsP"), true);
    half.Put(C("Intr"), Enumerated {C("Intp"), C("Bcbc")});
    ASSERT_EQ(Play("ImgS", half), piNoErr) << lastMessage;
    const Difference difference
        = Compare(document.content.layers[0].pixels, fixtures::ReadImage(folder.Path("peer.png")), 8);
    EXPECT_LE(difference.largest, 2);
    EXPECT_LE(difference.mean, 0.1);
}

TEST_F(PeerComparisonTest, GrayscaleMatchesRec601Luma)
{
    // The same formula on the encoded values, ImageMagick writing 16 bits. Its weights carry more
    // digits (0.298839, 0.586811, 0.114350), which moves a result by at most 0.00035 of the
    // range: a tenth of an 8-bit level, so 1 level where rounding tips; up to 23 of 65535.
    for (const auto& [depth, tolerance] : {std::pair {8, 1}, std::pair {16, 24}}) {
        Document& document = Add(Waves(40, 30, depth));
        const std::string in = folder.Path("colour" + std::to_string(depth) + ".png");
        const std::string out = folder.Path("gray" + std::to_string(depth) + ".png");
        SaveImage(document, in);
        Convert(Quoted(in) + " -grayscale Rec601Luma -depth 16 " + Quoted(out));

        ActionDescriptor gray;
        gray.Put(C("T   "), ClassValue {C("Grys")});
        ASSERT_EQ(Play("CnvM", gray), piNoErr) << lastMessage;
        const Difference difference
            = Compare(document.content.layers[0].pixels, fixtures::ReadImage(out), depth);
        EXPECT_LE(difference.largest, tolerance) << depth << " bits";
    }
}

TEST_F(PeerComparisonTest, CropMatchesExactly)
{
    // A 16-bit layer with transparency: cropping moves samples, so nothing may differ.
    Document source = Waves(12, 8, 16);
    Layer layer = source.content.layers[0];
    std::vector<int> samples;
    for (int i = 0; i < 12 * 8; ++i) {
        for (int c = 0; c < 3; ++c)
            samples.push_back(LevelAt(layer.pixels, i % 12, i / 12, c, 16));
        samples.push_back((i * 6007) % 65536);
    }
    source.content.layers = {MakeLayer("Layer 0", LevelPixels(12, 8, 4, samples, 16))};
    Document& document = Add(source);
    const std::string in = folder.Path("layer.png");
    SaveImage(document, in);
    Convert(Quoted(in) + " -crop 5x3+2+1 +repage " + Quoted(folder.Path("cropped.png")));

    ActionDescriptor rectangle;
    rectangle.Put(C("Top "), UnitFloat {C("#Pxl"), 1});
    rectangle.Put(C("Left"), UnitFloat {C("#Pxl"), 2});
    rectangle.Put(C("Btom"), UnitFloat {C("#Pxl"), 4});
    rectangle.Put(C("Rght"), UnitFloat {C("#Pxl"), 7});
    ActionDescriptor crop;
    crop.Put(C("T   "), ObjectValue {C("Rctn"), rectangle});
    ASSERT_EQ(Play("Crop", crop), piNoErr) << lastMessage;
    const fixtures::Image peer = fixtures::ReadImage(folder.Path("cropped.png"));
    ASSERT_EQ(peer.bands, 4);
    const Difference difference = Compare(document.content.layers[0].pixels, peer, 16);
    EXPECT_EQ(difference.largest, 0);
}

} // namespace
} // namespace platform
