// Every blend mode on pixel pairs, composited as layers: the blend function B(backdrop, source)
// at full opacity, and the W3C source-over rule around it at half opacity and with transparency.
#include "BlendModes.h"
#include "Composite.h"
#include "Terminology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace platform {
namespace {

// Two backdrop/source pairs, chosen to take both branches of the piecewise modes and to stay
// off their thresholds (s = 0.5, b + s = 1), where float rounding could go either way.
constexpr float kBackdrop[2][3] = {{0.2f, 0.4f, 0.8f}, {0.9f, 0.5f, 0.15f}};
constexpr float kSource[2][3] = {{0.6f, 0.3f, 0.9f}, {0.15f, 0.7f, 0.45f}};

struct BlendCase {
    const char* mode; // a code, or the string identifier of the mode
    float blended[2][3]; // B(backdrop, source) for each pair
};

// Worked out from the formulas (W3C compositing and blending; Lum = 0.3 R + 0.59 G + 0.11 B),
// independently of the code under test.
const BlendCase kBlendCases[] = {
    {"Nrml", {{0.6000000f, 0.3000000f, 0.9000000f}, {0.1500000f, 0.7000000f, 0.4500000f}}},
    {"Drkn", {{0.2000000f, 0.3000000f, 0.8000000f}, {0.1500000f, 0.5000000f, 0.1500000f}}},
    {"Mltp", {{0.1200000f, 0.1200000f, 0.7200000f}, {0.1350000f, 0.3500000f, 0.0675000f}}},
    {"CBrn", {{0.0000000f, 0.0000000f, 0.7777778f}, {0.3333333f, 0.2857143f, 0.0000000f}}},
    {"linearBurn", {{0.0000000f, 0.0000000f, 0.7000000f}, {0.0500000f, 0.2000000f, 0.0000000f}}},
    {"darkerColor", {{0.2000000f, 0.4000000f, 0.8000000f}, {0.1500000f, 0.7000000f, 0.4500000f}}},
    {"Lghn", {{0.6000000f, 0.4000000f, 0.9000000f}, {0.9000000f, 0.7000000f, 0.4500000f}}},
    {"Scrn", {{0.6800000f, 0.5800000f, 0.9800000f}, {0.9150000f, 0.8500000f, 0.5325000f}}},
    {"CDdg", {{0.5000000f, 0.5714286f, 1.0000000f}, {1.0000000f, 1.0000000f, 0.2727273f}}},
    {"linearDodge", {{0.8000000f, 0.7000000f, 1.0000000f}, {1.0000000f, 1.0000000f, 0.6000000f}}},
    {"lighterColor", {{0.6000000f, 0.3000000f, 0.9000000f}, {0.9000000f, 0.5000000f, 0.1500000f}}},
    {"Ovrl", {{0.2400000f, 0.2400000f, 0.9600000f}, {0.8300000f, 0.7000000f, 0.1350000f}}},
    {"SftL", {{0.2496000f, 0.3040000f, 0.8755418f}, {0.8370000f, 0.5828427f, 0.1372500f}}},
    {"HrdL", {{0.3600000f, 0.2400000f, 0.9600000f}, {0.2700000f, 0.7000000f, 0.1350000f}}},
    {"vividLight", {{0.2500000f, 0.0000000f, 1.0000000f}, {0.6666667f, 0.8333333f, 0.0555556f}}},
    {"linearLight", {{0.4000000f, 0.0000000f, 1.0000000f}, {0.2000000f, 0.9000000f, 0.0500000f}}},
    {"pinLight", {{0.2000000f, 0.4000000f, 0.8000000f}, {0.3000000f, 0.5000000f, 0.1500000f}}},
    {"hardMix", {{0.0000000f, 0.0000000f, 1.0000000f}, {1.0000000f, 1.0000000f, 0.0000000f}}},
    {"Dfrn", {{0.4000000f, 0.1000000f, 0.1000000f}, {0.7500000f, 0.2000000f, 0.3000000f}}},
    {"Xclu", {{0.5600000f, 0.4600000f, 0.2600000f}, {0.7800000f, 0.5000000f, 0.4650000f}}},
    {"H   ", {{0.5280000f, 0.2280000f, 0.8280000f}, {0.0940000f, 0.8440000f, 0.5030909f}}},
    {"Strt", {{0.2000000f, 0.4000000f, 0.8000000f}, {0.8150667f, 0.5217333f, 0.2650667f}}},
    {"Clr ", {{0.5280000f, 0.2280000f, 0.8280000f}, {0.2240000f, 0.7740000f, 0.5240000f}}},
    {"Lmns", {{0.2720000f, 0.4720000f, 0.8720000f}, {0.8260000f, 0.4260000f, 0.0760000f}}},
};

// Float arithmetic against seven printed decimals.
constexpr float kTolerance = 2e-6f;

struct Stack {
    float backdropAlpha; // 1 makes the backdrop an opaque background layer
    float sourceAlpha;
    double opacity; // percent
};

// A 2 x 1 document of the two pairs: the backdrop layer below, the source layer in `mode` above.
DocumentContent PairDocument(ColorMode mode, int colors, uint32_t blendMode, const Stack& stack,
    const float (*backdrop)[3] = kBackdrop, const float (*source)[3] = kSource)
{
    DocumentContent content;
    content.mode = mode;
    content.width = 2;
    content.height = 1;
    const bool opaqueBackdrop = stack.backdropAlpha >= 1.0f;
    auto bottom = std::make_shared<Raster>(2, 1, opaqueBackdrop ? colors : colors + 1);
    auto top = std::make_shared<Raster>(2, 1, colors + 1);
    for (int x = 0; x < 2; ++x) {
        for (int c = 0; c < colors; ++c) {
            bottom->At(x, 0, c) = backdrop[x][c];
            top->At(x, 0, c) = source[x][c];
        }
        if (!opaqueBackdrop)
            bottom->At(x, 0, colors) = stack.backdropAlpha;
        top->At(x, 0, colors) = stack.sourceAlpha;
    }
    Layer below;
    below.name = "backdrop";
    below.background = opaqueBackdrop;
    below.pixels = bottom;
    Layer above;
    above.name = "source";
    above.pixels = top;
    above.opacity = stack.opacity;
    above.blendMode = blendMode;
    content.layers = {below, above};
    return content;
}

// The W3C source-over rule with the blend term: Cs' = (1 - ab) Cs + ab B, ao = as + ab (1 - as),
// Co = (as Cs' + ab (1 - as) Cb) / ao.
float SourceOver(float backdrop, float source, float blended, float ab, float as)
{
    const float mixed = (1 - ab) * source + ab * blended;
    const float ao = as + ab * (1 - as);
    return (as * mixed + ab * (1 - as) * backdrop) / ao;
}

TEST(BlendModes, EveryModeOfTheTableIsKnown)
{
    for (const BlendCase& test : kBlendCases)
        EXPECT_TRUE(IsBlendMode(IdentifierFromText(test.mode))) << test.mode;
    EXPECT_TRUE(IsBlendMode(FourCharCode("Dslv")));
    EXPECT_FALSE(IsBlendMode(0));
    EXPECT_FALSE(IsBlendMode(FourCharCode("Zzzz")));
    EXPECT_EQ(std::size(kBlendCases) + 1, 25u) << "the table and Dissolve";
}

TEST(BlendModes, FullOpacityOverAnOpaqueBackdropGivesTheBlendFunction)
{
    for (const BlendCase& test : kBlendCases) {
        const Raster result
            = Flatten(PairDocument(ColorMode::RGB, 3, IdentifierFromText(test.mode), {1.0f, 1.0f, 100.0}));
        ASSERT_EQ(result.channels, 3);
        for (int x = 0; x < 2; ++x) {
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(result.At(x, 0, c), test.blended[x][c], kTolerance)
                    << test.mode << " pair " << x << " channel " << c;
        }
    }
}

TEST(BlendModes, OpacityAndTransparencyFollowTheSourceOverRule)
{
    const Stack stacks[] = {
        {1.0f, 1.0f, 50.0}, // half opacity over an opaque backdrop: (B + Cb) / 2
        {0.6f, 0.5f, 100.0}, // both layers partly transparent
        {0.6f, 0.8f, 50.0}, // and opacity on top: as = 0.4
    };
    for (const Stack& stack : stacks) {
        const float as = stack.sourceAlpha * static_cast<float>(stack.opacity / 100.0);
        const float ab = stack.backdropAlpha;
        for (const BlendCase& test : kBlendCases) {
            const Raster result
                = Flatten(PairDocument(ColorMode::RGB, 3, IdentifierFromText(test.mode), stack));
            const bool opaque = ab >= 1.0f;
            ASSERT_EQ(result.channels, opaque ? 3 : 4);
            for (int x = 0; x < 2; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const float expected
                        = SourceOver(kBackdrop[x][c], kSource[x][c], test.blended[x][c], ab, as);
                    EXPECT_NEAR(result.At(x, 0, c), expected, kTolerance)
                        << test.mode << " pair " << x << " channel " << c << " ab " << ab << " as " << as;
                }
                if (!opaque) {
                    EXPECT_NEAR(result.At(x, 0, 3), as + ab * (1 - as), kTolerance) << test.mode;
                }
            }
        }
    }
}

TEST(BlendModes, HardMixCountsLevelsThatSumToOne)
{
    // 100/255 + 155/255 = 1 exactly: vivid light is 0.5 there, which is white.
    const float backdrop[2][3] = {{100 / 255.0f, 101 / 255.0f, 0.0f}, {1.0f, 0.5f, 0.5f}};
    const float source[2][3] = {{155 / 255.0f, 153 / 255.0f, 1.0f}, {0.0f, 0.5f, 0.49f}};
    const Raster result = Flatten(
        PairDocument(ColorMode::RGB, 3, StringIDToTypeID("hardMix"), {1.0f, 1.0f, 100.0}, backdrop, source));
    const Samples expected = {1, 0, 1, 1, 1, 0};
    EXPECT_EQ(result.samples, expected);
}

TEST(BlendModes, AnUnknownCodeCompositesAsNormal)
{
    const Raster result = Flatten(PairDocument(ColorMode::RGB, 3, FourCharCode("Zzzz"), {1.0f, 1.0f, 100.0}));
    EXPECT_NEAR(result.At(1, 0, 1), kSource[1][1], kTolerance);
}

// Grayscale: the non-separable modes are the RGB formulas on grays (R = G = B).
TEST(BlendModes, GrayscaleReducesTheNonSeparableModes)
{
    const float backdrop[2][3] = {{0.2f}, {0.7f}};
    const float source[2][3] = {{0.6f}, {0.3f}};
    const struct {
        const char* mode;
        float expected[2];
    } cases[] = {
        {"H   ", {0.2f, 0.7f}}, // a gray has no saturation to give: the backdrop stays
        {"Strt", {0.2f, 0.7f}},
        {"Clr ", {0.2f, 0.7f}},
        {"Lmns", {0.6f, 0.3f}}, // the source's luminosity is all of it
        {"darkerColor", {0.2f, 0.3f}},
        {"lighterColor", {0.6f, 0.7f}},
        {"Mltp", {0.12f, 0.21f}},
    };
    for (const auto& test : cases) {
        const Raster result = Flatten(PairDocument(
            ColorMode::Grayscale, 1, IdentifierFromText(test.mode), {1.0f, 1.0f, 100.0}, backdrop, source));
        for (int x = 0; x < 2; ++x)
            EXPECT_NEAR(result.At(x, 0, 0), test.expected[x], kTolerance) << test.mode << " pixel " << x;
    }
}

// A w x h layer of one colour in Dissolve over a backdrop of another.
Raster Dissolved(int width, int height, double opacity)
{
    DocumentContent content;
    content.mode = ColorMode::Grayscale;
    content.width = width;
    content.height = height;
    Layer below;
    below.background = true;
    below.pixels = std::make_shared<Raster>(width, height, 1, 0.0f);
    Layer above;
    auto top = std::make_shared<Raster>(width, height, 2, 1.0f);
    above.pixels = top;
    above.opacity = opacity;
    above.blendMode = FourCharCode("Dslv");
    content.layers = {below, above};
    return Flatten(content);
}

TEST(BlendModes, DissolveCoversWholePixelsInAFixedPattern)
{
    const Raster full = Dissolved(64, 64, 100.0);
    for (const float sample : full.samples)
        ASSERT_EQ(sample, 1.0f) << "full opacity covers every pixel";

    const Raster half = Dissolved(64, 64, 50.0);
    int covered = 0;
    for (const float sample : half.samples) {
        ASSERT_TRUE(sample == 0.0f || sample == 1.0f) << "a pixel is either the source or the backdrop";
        covered += sample == 1.0f ? 1 : 0;
    }
    // 4096 pixels: a fair coin lands within 3 % of half with overwhelming probability.
    EXPECT_NEAR(covered / 4096.0, 0.5, 0.03);
    EXPECT_EQ(Dissolved(64, 64, 50.0).samples, half.samples) << "the same pattern on every run";
    const std::vector<float> firstRow(half.Row(0), half.Row(0) + 64);
    const std::vector<float> secondRow(half.Row(1), half.Row(1) + 64);
    EXPECT_NE(firstRow, secondRow) << "rows differ: the pattern depends on the row";
}

} // namespace
} // namespace platform
