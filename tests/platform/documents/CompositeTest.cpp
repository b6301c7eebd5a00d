/*
 * Checks Flatten and MergedContent on small documents whose results are worked out by hand.
 * OnePixel turns a list of LayerSetup values into a 1 x 1 document, one layer each, bottom first.
 * The table cases run through Flatten and are compared per channel against the source-over
 * formula. Further tests check that pixels keep their position, that a layer of the wrong size is
 * refused, and that MergedContent gives a single layer at 8-bit levels while keeping the
 * document's settings.
 */
#include "Composite.h"

#include "Fixtures.h"
#include "Terminology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using platform::ColorMode;
using platform::DocumentContent;
using platform::Layer;
using platform::Raster;

// A hand description of one layer. Its channel count is the length of `pixel`, so an opaque
// background lists only colours and other layers add alpha last.
struct LayerSetup {
    bool background;
    std::vector<float> pixel; // colour channels, then alpha unless background
    double opacity = 100.0;
    // A negative value means no mask; otherwise a one-channel mask filled with this value.
    float mask = -1.0f; // no mask when negative
    bool visible = true;
    const char* blendMode = "Nrml";
};

// Each setup becomes a 1 x 1 layer named "layer N" after its position. The blend mode text is
// turned into an identifier through IdentifierFromText, so both codes and string identifiers work.
DocumentContent OnePixel(ColorMode mode, const std::vector<LayerSetup>& setups)
{
    DocumentContent content;
    content.mode = mode;
    content.width = 1;
    content.height = 1;
    for (const LayerSetup& setup : setups) {
        Layer layer;
        layer.name = "layer " + std::to_string(content.layers.size());
        layer.background = setup.background;
        auto pixels = std::make_shared<Raster>(1, 1, static_cast<int>(setup.pixel.size()));
        pixels->samples.assign(setup.pixel.begin(), setup.pixel.end());
        layer.pixels = pixels;
        layer.opacity = setup.opacity;
        layer.visible = setup.visible;
        layer.blendMode = platform::IdentifierFromText(setup.blendMode);
        if (setup.mask >= 0.0f)
            layer.mask = std::make_shared<Raster>(1, 1, 1, setup.mask);
        content.layers.push_back(layer);
    }
    return content;
}

struct FlattenCase {
    const char* name;
    ColorMode mode;
    std::vector<LayerSetup> layers;
    // Three values when the result is opaque, four when transparency is left. The channel check in
    // the test relies on this.
    std::vector<float> expected; // worked out by hand with the source-over formula
};

// as = alpha * opacity * mask; ao = as + ab (1 - as); Co = (as Cs + ab (1 - as) Cb) / ao.
const FlattenCase kFlattenCases[] = {
    {"two half-transparent layers: ao = 0.75, C = (0.5 * top + 0.25 * bottom) / 0.75", ColorMode::RGB,
        {{false, {1, 0, 0, 0.5f}}, {false, {0, 0, 1, 0.5f}}}, {1.0f / 3, 0, 2.0f / 3, 0.75f}},
    {"opacity 25 over an opaque background, which leaves no transparency", ColorMode::RGB,
        {{true, {0.2f, 0.4f, 0.6f}}, {false, {1, 1, 1, 1}, 25.0}}, {0.4f, 0.55f, 0.7f}},
    {"the mask multiplies the layer's alpha: 0.8 * 0.5 = 0.4", ColorMode::RGB,
        {{true, {0, 0, 0}}, {false, {1, 0.5f, 0, 0.8f}, 100.0, 0.5f}}, {0.4f, 0.2f, 0}},
    {"hidden layers are left out", ColorMode::RGB,
        {{true, {0.1f, 0.2f, 0.3f}}, {false, {1, 1, 1, 1}, 100.0, -1.0f, false}}, {0.1f, 0.2f, 0.3f}},
    {"a transparent top pixel leaves the backdrop", ColorMode::RGB,
        {{true, {0.1f, 0.2f, 0.3f}}, {false, {1, 1, 1, 0}}}, {0.1f, 0.2f, 0.3f}},
    {"nothing visible is fully transparent", ColorMode::RGB, {{false, {1, 1, 1, 1}, 100.0, -1.0f, false}},
        {0, 0, 0, 0}},
    {"a hidden background leaves transparency in the result", ColorMode::RGB,
        {{true, {1, 1, 1}, 100.0, -1.0f, false}, {false, {0.5f, 0.5f, 0.5f, 0.5f}}},
        {0.5f, 0.5f, 0.5f, 0.5f}},
    {"gray: half of 0.8 over opaque 0.2 gives 0.5", ColorMode::Grayscale,
        {{false, {0.2f, 1}}, {false, {0.8f, 0.5f}}}, {0.5f, 1}},
    {"an opaque bottom layer over nothing shows its colours whatever its mode", ColorMode::RGB,
        {{true, {0.2f, 0.4f, 0.6f}, 100.0, -1.0f, true, "Mltp"}, {false, {1, 1, 1, 0}}}, {0.2f, 0.4f, 0.6f}},
    {"even in Dissolve mode", ColorMode::RGB, {{true, {0.2f, 0.4f, 0.6f}, 100.0, -1.0f, true, "Dslv"}},
        {0.2f, 0.4f, 0.6f}},
    {"a background at half opacity leaves transparency", ColorMode::RGB,
        {{true, {0.2f, 0.4f, 0.6f}, 50.0, -1.0f, true, "Mltp"}}, {0.2f, 0.4f, 0.6f, 0.5f}},
    {"CMYK composites its four channels", ColorMode::CMYK,
        {{true, {0, 0, 0, 1}}, {false, {1, 1, 1, 0, 0.5f}}}, {0.5f, 0.5f, 0.5f, 0.5f}},
};

// SCOPED_TRACE tags every failure with the case's worked formula. A channel-count mismatch stops
// that case before its samples are read.
TEST(Flatten, CompositesWithTheSourceOverFormula)
{
    for (const FlattenCase& test : kFlattenCases) {
        SCOPED_TRACE(test.name);
        const Raster result = platform::Flatten(OnePixel(test.mode, test.layers));
        ASSERT_EQ(result.channels, static_cast<int>(test.expected.size()));
        for (std::size_t c = 0; c < test.expected.size(); ++c)
            EXPECT_NEAR(result.samples[c], test.expected[c], 1e-6f) << "channel " << c;
    }
}

// Alpha alternates 0 and 255 in the top layer, so odd row-major pixels show the top's gray (201,
// 203, 205) and even ones the background's (10, 30, 50).
TEST(Flatten, KeepsEveryPixelInItsPlace)
{
    // Gray 3 x 2: the top layer covers the odd pixels (row-major index) and is clear elsewhere.
    DocumentContent content;
    content.mode = ColorMode::Grayscale;
    content.width = 3;
    content.height = 2;
    Layer bottom;
    bottom.background = true;
    bottom.pixels = fixtures::Levels(3, 2, 1, 8, {10, 20, 30, 40, 50, 60});
    Layer top;
    // Interleaved gray and alpha levels, two channels per pixel.
    top.pixels = fixtures::Levels(3, 2, 2, 8, {200, 0, 201, 255, 202, 0, 203, 255, 204, 0, 205, 255});
    content.layers = {bottom, top};

    const Raster result = platform::Flatten(content);
    const int expected[] = {10, 201, 30, 203, 50, 205};
    ASSERT_EQ(result.channels, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(result.samples[i] * 255.0f, static_cast<float>(expected[i])) << "pixel " << i;
}

// A layer whose size differs from the canvas must raise invalid_argument, with the layer's name in
// quotes in the message. Bitmap mode must also make Flatten throw.
TEST(Flatten, RefusesPixelsThatDoNotFitTheDocument)
{
    DocumentContent content = OnePixel(ColorMode::RGB, {{true, {0, 0, 0}}});
    Layer wrong;
    wrong.name = "Wide";
    wrong.pixels = std::make_shared<Raster>(2, 1, 4);
    content.layers.push_back(wrong);
    try {
        platform::Flatten(content);
        FAIL() << "a 2 x 1 layer on a 1 x 1 canvas was composited";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("\"Wide\""), std::string::npos) << error.what();
    }

    content.mode = ColorMode::Bitmap;
    EXPECT_THROW(platform::Flatten(content), std::invalid_argument);
}

// MergedContent yields one layer and target 0, and keeps resolution and profile. An opaque result
// becomes a background named "Background"; otherwise it becomes "Layer 0". The expected values
// compare exactly against level / 255, so the merged samples must be rounded to 8-bit levels:
// 38.25 becomes 38.
TEST(MergedContent, GivesOneLayerAtTheDocumentsLevels)
{
    struct Case {
        const char* name;
        std::vector<LayerSetup> layers;
        bool background;
        const char* layerName;
        std::vector<int> levels; // the composite in 8-bit levels, by hand
    } cases[] = {
        {"opaque: 0.25 * 1 + 0.75 * 0.2 = 0.4 = 102 / 255",
            {{true, {0.2f, 0.2f, 0.2f}}, {false, {1, 1, 1, 1}, 25.0}}, true, "Background", {102, 102, 102}},
        {"transparent: 0.3 * 0.5 = 0.15 = 38.25 / 255", {{false, {1, 0, 0, 0.3f}, 50.0}}, false, "Layer 0",
            {255, 0, 0, 38}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DocumentContent content = OnePixel(ColorMode::RGB, test.layers);
        content.resolution = 240.0;
        content.profileName = "Test profile";

        const DocumentContent merged = platform::MergedContent(content);
        ASSERT_EQ(merged.layers.size(), 1u);
        const Layer& layer = merged.layers[0];
        EXPECT_EQ(layer.background, test.background);
        EXPECT_EQ(layer.name, test.layerName);
        EXPECT_EQ(merged.targetLayer, 0);
        EXPECT_EQ(merged.resolution, 240.0);
        // Document-wide settings set just above must come through the merge unchanged.
        EXPECT_EQ(merged.profileName, "Test profile");
        ASSERT_EQ(layer.pixels->samples.size(), test.levels.size());
        for (std::size_t c = 0; c < test.levels.size(); ++c)
            EXPECT_EQ(layer.pixels->samples[c], static_cast<float>(test.levels[c]) / 255.0f)
                << "channel " << c;
    }
}

} // namespace
