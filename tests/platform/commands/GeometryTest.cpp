// Crop and Image Size on small hand-made documents, with results worked out by hand.
#include "StructureTest.h"

#include <cmath>
#include <limits>

namespace platform {
namespace {

// Builds Crop parameters from a pixel rectangle given as top, left, bottom, right. The angle stays
// 0 because a nonzero angle is refused, as the rotated case below shows. Wdth, Hght and Rslt are
// put as 0.
ActionDescriptor CropTo(double top, double left, double bottom, double right)
{
    ActionDescriptor rectangle;
    rectangle.Put(C("Top "), UnitFloat {C("#Pxl"), top});
    rectangle.Put(C("Left"), UnitFloat {C("#Pxl"), left});
    rectangle.Put(C("Btom"), UnitFloat {C("#Pxl"), bottom});
    rectangle.Put(C("Rght"), UnitFloat {C("#Pxl"), right});
    ActionDescriptor parameters;
    parameters.Put(C("T   "), ObjectValue {C("Rctn"), rectangle});
    parameters.Put(C("Angl"), UnitFloat {C("#Ang"), 0});
    parameters.Put(C("Wdth"), UnitFloat {C("#Pxl"), 0});
    parameters.Put(C("Hght"), UnitFloat {C("#Pxl"), 0});
    parameters.Put(C("Rslt"), UnitFloat {C("#Rsl"), 0});
    return parameters;
}

// Sample (x, y) of a 4 x 3 grid holds 10 y + x + offset.
std::vector<int> Grid(int offset, int channels = 1, int alpha = -1)
{
    // Samples are pushed row by row, with y outer and x inner. Each row of four therefore sits
    // together, in the order LevelPixels is handed them.
    std::vector<int> samples;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            samples.push_back(10 * y + x + offset);
            // With two channels each level is followed by the alpha value, giving interleaved
            // pairs. For example, Grid(100, 2, 200) begins 100, 200, 101, 200. Any other channel
            // count yields one sample per pixel.
            if (channels == 2)
                samples.push_back(alpha);
        }
    }
    return samples;
}

// Fixture that adds AddGrid, so each test gets the same layered gray document.
class GeometryTest : public StructureTest {
protected:
    // A 4 x 3 gray document: background, a layer with a mask, an alpha channel and a selection.
    Document& AddGrid()
    {
        // Each raster gets its own offset (0, 100, 50, 150, 200). A sample therefore shows both
        // which raster it came from and its grid position.
        Document document = EmptyDocument(4, 3, ColorMode::Grayscale);
        document.content.layers.push_back(MakeLayer("Background", LevelPixels(4, 3, 1, Grid(0)), true));
        // A two-channel layer whose alpha is 200 at every pixel.
        Layer layer = MakeLayer("Layer 1", LevelPixels(4, 3, 2, Grid(100, 2, 200)));
        layer.mask = LevelPixels(4, 3, 1, Grid(50));
        document.content.layers.push_back(layer);
        document.content.channels.push_back({"Alpha 1", LevelPixels(4, 3, 1, Grid(150))});
        document.content.selection = LevelPixels(4, 3, 1, Grid(200));
        return Add(document);
    }
};

TEST_F(GeometryTest, CropCutsEveryLayerMaskChannelAndTheSelection)
{
    Document& document = AddGrid();
    // The rectangle spans rows 1 to 3 and columns 1 to 3, exclusive at bottom and right. That
    // gives a 2 x 2 result starting at grid sample 11.
    ASSERT_EQ(Play("Crop", CropTo(1, 1, 3, 3)), piNoErr) << lastMessage;
    const DocumentContent& content = document.content;
    ASSERT_EQ(content.width, 2);
    ASSERT_EQ(content.height, 2);
    // Rows 1..2 and columns 1..2 of the grid: 11 12 / 21 22 plus each raster's offset.
    const std::vector<std::pair<Pixels, int>> rasters
        = {{content.layers[0].pixels, 0}, {content.layers[1].pixels, 100}, {content.layers[1].mask, 50},
            {content.channels[0].pixels, 150}, {content.selection, 200}};
    for (const auto& [pixels, offset] : rasters) {
        EXPECT_EQ(LevelAt(pixels, 0, 0, 0), 11 + offset);
        EXPECT_EQ(LevelAt(pixels, 1, 0, 0), 12 + offset);
        EXPECT_EQ(LevelAt(pixels, 0, 1, 0), 21 + offset);
        EXPECT_EQ(LevelAt(pixels, 1, 1, 0), 22 + offset);
    }
    // Channel 1 of the layer holds the alpha from Grid, which is 200 everywhere. The check shows
    // alpha is cropped along with the level.
    EXPECT_EQ(LevelAt(content.layers[1].pixels, 1, 1, 1), 200) << "transparency travels with its pixel";
    // A successful crop adds a history step under this name.
    EXPECT_EQ(document.history.back().name, "Crop");
}

TEST_F(GeometryTest, CropRoundsToWholePixelsAndRefusesRectanglesOutsideTheCanvas)
{
    Document& document = AddGrid();
    // A left edge of -1 lies outside the 4-pixel-wide canvas.
    EXPECT_EQ(Play("Crop", CropTo(0, -1, 3, 2)), piParamErr);
    // Left and right are both 2, so the width is zero.
    EXPECT_EQ(Play("Crop", CropTo(0, 2, 3, 2)), piParamErr) << "an empty rectangle";
    // The right edge at 5 passes the canvas width of 4.
    EXPECT_EQ(Play("Crop", CropTo(0, 0, 3, 5)), piParamErr);
    ActionDescriptor rotated = CropTo(0, 0, 2, 2);
    rotated.Put(C("Angl"), UnitFloat {C("#Ang"), 15});
    EXPECT_EQ(Play("Crop", rotated), piParamErr);
    EXPECT_NE(lastMessage.find("rotate"), std::string::npos) << lastMessage;
    // After all the refusals the document still has its original width.
    EXPECT_EQ(document.content.width, 4);

    // The edges round as follows: top 0.4 to 0, left 0.6 to 1, bottom 2.4 to 2, right 2.5 to 3.
    // The result spans columns 1..2 and rows 0..1.
    ASSERT_EQ(Play("Crop", CropTo(0.4, 0.6, 2.4, 2.5)), piNoErr) << lastMessage;
    EXPECT_EQ(document.content.width, 2) << "columns 1 (0.6 rounds to 1) up to 3 (2.5 rounds away from 0)";
    EXPECT_EQ(document.content.height, 2) << "rows 0 to 2";
    // Output (0, 0) is grid column 1, row 0, whose sample is 10 * 0 + 1 + 0 = 1.
    EXPECT_EQ(LevelAt(document.content.layers[0].pixels, 0, 0, 0), 1);
}

// Builds Image Size parameters. Every size or resolution is put under its own key. The constrain
// flag is added only when true, and the interpolation only when one is named. The cases below
// treat a missing interpolation as keeping the pixels and changing only the resolution.
ActionDescriptor Size(std::vector<std::pair<uint32_t, UnitFloat>> sizes, const char* interpolation = nullptr,
    bool constrain = false)
{
    ActionDescriptor parameters;
    for (const auto& [key, size] : sizes)
        parameters.Put(key, size);
    if (constrain)
        parameters.Put(C("CnsP"), true);
    if (interpolation != nullptr)
        parameters.Put(C("Intr"), Enumerated {C("Intp"), FourCharCode(interpolation)});
    return parameters;
}

UnitFloat InPixels(double value)
{
    return {C("#Pxl"), value};
}
// Points at 72 per inch. The 1-inch case turns 72 points at 144 per inch into 144 pixels.
UnitFloat InPoints(double value)
{
    return {C("#Rlt"), value};
}
UnitFloat InPercent(double value)
{
    return {C("#Prc"), value};
}
UnitFloat InPerInch(double value)
{
    return {C("#Rsl"), value};
}

TEST_F(GeometryTest, ImageSizeGivesTheSizeAndResolutionOfEachDescriptor)
{
    struct Case {
        const char* what;
        ActionDescriptor parameters;
        int width;
        int height;
        double resolution;
    };
    // Parameter keys shared by the cases.
    const uint32_t w = C("Wdth"), h = C("Hght"), r = C("Rslt");
    // A 200 x 100 document at 72 pixels per inch.
    const Case cases[] = {
        {"width in pixels, constrained", Size({{w, InPixels(100)}}, "Nrst", true), 100, 50, 72},
        {"width in pixels, free", Size({{w, InPixels(100)}}, "Nrst"), 100, 100, 72},
        {"both sides", Size({{w, InPixels(50)}, {h, InPixels(30)}}, "Nrst"), 50, 30, 72},
        {"height in percent, constrained", Size({{h, InPercent(50)}}, "Nrst", true), 100, 50, 72},
        {"width 1 inch at 144 ppi", Size({{w, InPoints(72)}, {r, InPerInch(144)}}, "Nrst", true), 144, 72,
            144},
        {"resolution alone keeps the inches", Size({{r, InPerInch(36)}}, "Nrst"), 100, 50, 36},
        {"constrained rounding", Size({{w, InPixels(3)}}, "Nrst", true), 3, 2, 72}, // 1.5 rounds up
        {"no resampling: resolution", Size({{r, InPerInch(300)}}), 200, 100, 300},
        {"no resampling: width in points", Size({{w, InPoints(48)}}), 200, 100, 300}, // 200 px in 2/3 inch
        {"no resampling: percent", Size({{w, InPercent(50)}}), 200, 100, 144},
        {"no resampling: the same pixels", Size({{w, InPixels(200)}, {r, InPerInch(96)}}), 200, 100, 96},
    };
    // Each case starts from a fresh document, so cases do not affect each other.
    for (const Case& step : cases) {
        Document document = EmptyDocument(200, 100, ColorMode::RGB);
        // The cases assume 72 pixels per inch as the starting resolution.
        document.content.resolution = 72;
        document.content.layers.push_back(MakeLayer("Background", FilledPixels(200, 100, 3, 9), true));
        Document& added = Add(document);
        ASSERT_EQ(Play("ImgS", step.parameters), piNoErr) << step.what << ": " << lastMessage;
        EXPECT_EQ(added.content.width, step.width) << step.what;
        EXPECT_EQ(added.content.height, step.height) << step.what;
        EXPECT_DOUBLE_EQ(added.content.resolution, step.resolution) << step.what;
        EXPECT_EQ(added.content.layers[0].pixels->width, step.width) << step.what;
        // The layer is filled with 9, so the far corner of the new size must read 9 in the last
        // channel. This shows the raster really has the expected dimensions.
        EXPECT_EQ(LevelAt(added.content.layers[0].pixels, step.width - 1, step.height - 1, 2), 9)
            << step.what;
        EXPECT_EQ(added.history.back().name, "Image Size") << step.what;
    }
}

TEST_F(GeometryTest, ImageSizeRefusesSizesOutOfRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A height of 30000 with the constraint doubles the width to 60000, past the limit. A pixel
    // width with no interpolation would need new pixels, which is not allowed without resampling.
    const std::pair<const char*, ActionDescriptor> cases[] = {
        {"below one pixel", Size({{C("Wdth"), InPixels(0.4)}}, "Bcbc")},
        {"above 30000 pixels", Size({{C("Hght"), InPixels(30001)}}, "Bcbc")},
        {"constrained above 30000", Size({{C("Hght"), InPixels(30000)}}, "Bcbc", true)}, // width 60000
        {"not a number", Size({{C("Wdth"), InPixels(nan)}}, "Bcbc")},
        {"infinite percent", Size({{C("Wdth"), InPercent(std::numeric_limits<double>::infinity())}}, "Bcbc")},
        {"zero resolution", Size({{C("Rslt"), InPerInch(0)}})},
        {"unknown unit", Size({{C("Wdth"), UnitFloat {C("#Ang"), 10}}}, "Bcbc")},
        {"new pixels without resampling", Size({{C("Wdth"), InPixels(100)}})},
        {"nothing to do", Size({}, "Bcbc")},
        {"unknown interpolation", Size({{C("Wdth"), InPixels(10)}}, "Zzzz")},
    };
    for (const auto& [what, parameters] : cases) {
        Document document = EmptyDocument(200, 100, ColorMode::RGB);
        document.content.layers.push_back(MakeLayer("Background", FilledPixels(200, 100, 3, 9), true));
        Document& added = Add(document);
        // Each refusal must leave a message, keep the width at 200 and add no history step. The
        // history size stays 1.
        EXPECT_NE(Play("ImgS", parameters), piNoErr) << what;
        EXPECT_FALSE(lastMessage.empty()) << what;
        EXPECT_EQ(added.content.width, 200) << what;
        EXPECT_EQ(added.history.size(), 1u) << what;
    }
}

Document OneRow(std::vector<int> samples, int channels, bool background)
{
    // The width is the sample count divided by the channel count. For example, {255, 255, 0, 0}
    // with 2 channels gives 2 pixels.
    const int width = static_cast<int>(samples.size()) / channels;
    Document document = EmptyDocument(width, 1, ColorMode::Grayscale);
    document.content.layers.push_back(MakeLayer(
        background ? "Background" : "Layer 0", LevelPixels(width, 1, channels, samples), background));
    return document;
}

TEST_F(GeometryTest, NearestNeighbourEnlargingRepeatsEachPixel)
{
    // Three pixels become 6 x 2. Each output column x reads input column x / 2, and both rows
    // repeat the single input row.
    Document& document = Add(OneRow({10, 20, 30}, 1, true));
    ASSERT_EQ(Play("ImgS", Size({{C("Wdth"), InPixels(6)}, {C("Hght"), InPixels(2)}}, "Nrst")), piNoErr)
        << lastMessage;
    const std::vector<int> expected = {10, 10, 20, 20, 30, 30};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(LevelAt(document.content.layers[0].pixels, x, y, 0), expected[x]) << x << ", " << y;
    }
}

TEST_F(GeometryTest, BilinearEnlargingAlignsPixelCentres)
{
    // Output centres 0.5, 1.5, 2.5, 3.5 lie at input positions -0.25, 0.25, 0.75, 1.25: the edge,
    // a quarter and three quarters of the way from 0 to 255, and the other edge.
    Document& document = Add(OneRow({0, 255}, 1, true));
    // Positions outside 0..1 clamp to the nearer edge pixel. That is why the first and last
    // outputs keep 0 and 255 exactly.
    ASSERT_EQ(Play("ImgS", Size({{C("Wdth"), InPixels(4)}}, "Blnr")), piNoErr) << lastMessage;
    const std::vector<int> expected = {0, 64, 191, 255}; // 63.75 and 191.25 rounded
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(LevelAt(document.content.layers[0].pixels, x, 0, 0), expected[x]) << x;
}

TEST_F(GeometryTest, TransparentPixelsLendNoColourWhenResampled)
{
    // White opaque beside black fully transparent: premultiplied, the colour stays white
    // wherever any of the white pixel reaches; only transparency blends.
    Document& document = Add(OneRow({255, 255, 0, 0}, 2, false));
    ASSERT_EQ(Play("ImgS", Size({{C("Wdth"), InPixels(4)}}, "Blnr")), piNoErr) << lastMessage;
    const Pixels& pixels = document.content.layers[0].pixels;
    // Premultiplied, the bilinear colour-times-alpha values are 255, 191.25, 63.75 and 0. Dividing
    // by the alphas 255, 191, 64 and 0 gives back 255 wherever alpha is nonzero. The last pixel
    // has alpha 0 and reads 0.
    const std::vector<int> colour = {255, 255, 255, 0};
    // Alpha blends linearly: 0.75 * 255 = 191.25 rounds to 191, and 0.25 * 255 = 63.75 rounds to
    // 64.
    const std::vector<int> alpha = {255, 191, 64, 0};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(LevelAt(pixels, x, 0, 0), colour[x]) << x;
        EXPECT_EQ(LevelAt(pixels, x, 0, 1), alpha[x]) << x;
    }
}

TEST_F(GeometryTest, BicubicHalvingKeepsALinearRampAwayFromTheEdges)
{
    // The Catmull-Rom kernel, widened and normalised, reproduces straight lines: output pixel x
    // covers input centre 2 x + 0.5, where the ramp 8 i + 4 is 16 x + 8.
    std::vector<int> ramp;
    // The samples run 4, 12, ..., 124, so the level at pixel i is 8 i + 4.
    for (int i = 0; i < 16; ++i)
        ramp.push_back(8 * i + 4);
    Document& document = Add(OneRow(ramp, 1, true));
    ASSERT_EQ(Play("ImgS", Size({{C("Wdth"), InPercent(50)}}, "Bcbc")), piNoErr) << lastMessage;
    ASSERT_EQ(document.content.width, 8);
    // Only x = 2..5 are checked. For x = 2 the centre 4.5 gives 8 * 4.5 + 4 = 40 = 16 * 2 + 8.
    // Near the ends the widened kernel reaches past pixels 0 and 15, so the straight line is not
    // kept there.
    for (int x = 2; x < 6; ++x)
        EXPECT_EQ(LevelAt(document.content.layers[0].pixels, x, 0, 0), 16 * x + 8) << x;
}

TEST_F(GeometryTest, ResamplingCoversMasksChannelsAndTheSelection)
{
    Document& document = AddGrid();
    ASSERT_EQ(Play("ImgS", Size({{C("Wdth"), InPixels(8)}, {C("Hght"), InPixels(6)}}, "Nrst")), piNoErr)
        << lastMessage;
    const DocumentContent& content = document.content;
    for (const Pixels& pixels : {content.layers[0].pixels, content.layers[1].pixels, content.layers[1].mask,
             content.channels[0].pixels, content.selection}) {
        EXPECT_EQ(pixels->width, 8);
        EXPECT_EQ(pixels->height, 6);
    }
    // When doubling with nearest neighbour, output (7, 5) reads input (3, 2). The mask sample
    // there is 10 * 2 + 3 + 50.
    EXPECT_EQ(LevelAt(content.layers[1].mask, 7, 5, 0), 50 + 23) << "the grid's last sample";
    // Output (2, 2) reads input (1, 1), which gives 11 plus the selection's offset of 200.
    EXPECT_EQ(LevelAt(content.selection, 2, 2, 0), 200 + 11);
}

} // namespace
} // namespace platform
