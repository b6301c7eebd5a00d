// The adjustments played through the host on gradients and single colours, against values
// worked out from their definitions (platform/vocabulary/pixels.md).
#include "PixelTestSupport.h"

#include <cmath>

namespace platform {
namespace {

constexpr double kRounding = 0.5 + 1e-3; // correctly rounded to the nearest level, up to float noise

// A 256 x 1 gray ramp 0..255, or an RGB one with the same ramp in every channel.
Document Ramp(ColorMode mode)
{
    return MakeDocument(256, 1, mode, 8, [](int x, int, int) { return x; });
}

ActionDescriptor Point(double input, double output)
{
    ActionDescriptor point;
    point.Put(C("Hrzn"), input);
    point.Put(C("Vrtc"), output);
    return point;
}

ActionDescriptor CurveEntry(uint32_t channel, const std::vector<std::pair<double, double>>& points)
{
    std::vector<ActionValue> list;
    for (const auto& [input, output] : points)
        list.push_back(Object(C("Pnt "), Point(input, output)));
    ActionDescriptor entry;
    entry.Put(C("Chnl"), ChannelReference(channel));
    entry.Put(C("Crv "), List(list));
    return entry;
}

ActionDescriptor Adjustments(const std::vector<std::pair<uint32_t, ActionDescriptor>>& entries)
{
    std::vector<ActionValue> list;
    for (const auto& [classID, entry] : entries)
        list.push_back(Object(classID, entry));
    ActionDescriptor parameters;
    parameters.Put(C("Adjs"), List(list));
    return parameters;
}

ActionDescriptor Curves(const std::vector<ActionDescriptor>& entries)
{
    std::vector<std::pair<uint32_t, ActionDescriptor>> tagged;
    for (const ActionDescriptor& entry : entries)
        tagged.push_back({C("CrvA"), entry});
    return Adjustments(tagged);
}

using AdjustmentTest = PixelCommandTest;

TEST_F(AdjustmentTest, TwoCurvePointsGiveAStraightLine)
{
    Add(Ramp(ColorMode::Grayscale));
    ASSERT_EQ(Play("Crvs", Curves({CurveEntry(C("Cmps"), {{0, 0}, {255, 128}})})), piNoErr);
    const std::vector<int> levels = TargetLevels();
    for (int v = 0; v < 256; ++v)
        EXPECT_NEAR(levels[v], v * 128.0 / 255.0, kRounding) << v;
}

TEST_F(AdjustmentTest, CurvesAreLevelBeyondTheirEndPoints)
{
    Add(Ramp(ColorMode::Grayscale));
    ASSERT_EQ(Play("Crvs", Curves({CurveEntry(C("Cmps"), {{200, 220}, {50, 30}})})), piNoErr);
    const std::vector<int> levels = TargetLevels();
    for (int v = 0; v < 256; ++v) {
        const double expected = v <= 50 ? 30 : (v >= 200 ? 220 : 30 + (v - 50) * 190.0 / 150.0);
        EXPECT_NEAR(levels[v], expected, kRounding) << v << " (points in any order)";
    }
}

// The cubic Hermite piece from (0, ya) to (h, yb) with slopes ma and mb, at t of its width.
double Hermite(double t, double h, double ya, double ma, double yb, double mb)
{
    return (2 * t * t * t - 3 * t * t + 1) * ya + (t * t * t - 2 * t * t + t) * h * ma
        + (3 * t * t - 2 * t * t * t) * yb + (t * t * t - t * t) * h * mb;
}

TEST_F(AdjustmentTest, CurvePointsAreJoinedByMonotoneCubics)
{
    Add(Ramp(ColorMode::Grayscale));
    ASSERT_EQ(Play("Crvs", Curves({CurveEntry(C("Cmps"), {{0, 0}, {128, 160}, {255, 255}})})), piNoErr);
    // Pieces of widths h0 = 128, h1 = 127 and slopes d0 = 160 / 128, d1 = 95 / 127. The slope at
    // the middle point is that of the chord between its neighbours, 255 / 255 (within three
    // times d0 and d1); at the ends the end piece's own slope. Each piece is the cubic Hermite
    // y = H00 ya + H10 h ma + H01 yb + H11 h mb.
    const double h0 = 128;
    const double h1 = 127;
    const double d0 = 160 / h0;
    const double d1 = 95 / h1;
    const double slope[] = {d0, 1.0, d1};
    const std::vector<int> levels = TargetLevels();
    for (int v = 0; v < 256; ++v) {
        const double expected = v <= 128 ? Hermite(v / h0, h0, 0, slope[0], 160, slope[1])
                                         : Hermite((v - 128) / h1, h1, 160, slope[1], 255, slope[2]);
        EXPECT_NEAR(levels[v], std::clamp(expected, 0.0, 255.0), kRounding) << v;
        if (v > 0) {
            EXPECT_GE(levels[v], levels[v - 1]) << v << ": rising points give a rising curve";
        }
    }
    EXPECT_NEAR(levels[64], 84.0, kRounding) << "worked by hand: 80 + 16 * 1.25 - 16 * 1.0";
}

TEST_F(AdjustmentTest, APointBesideAnEndDoesNotBendTheWholeCurve)
{
    // Photographs stretched from their 1 % and 99 % levels: points a few levels from the fixed
    // ends, beside pieces much steeper or flatter than the long middle piece. Taken into the
    // slopes of the long piece, they bent it far from the straight line (to 49 at level 128 in
    // the first case, whose straight line gives 105.6; to 195 in the second, 160.5). Worked
    // by hand from the chords: in the first, 247 / 254 at 41 and 247 / 214 at 254; in the
    // second, the piece's own slope 247 / 197 at 0 and the chord 255 / 255 at 197 (the flat
    // end piece beyond it starts at three times its slope, 24 / 58: the curve bends there).
    struct Case {
        std::vector<std::pair<double, double>> points;
        double from, to; // the long piece
        double outputFrom, outputTo;
        double slopeFrom, slopeTo;
        double at128;
    };
    const Case cases[] = {
        {{{0, 0}, {41, 8}, {254, 247}, {255, 255}}, 41, 254, 8, 247, 247.0 / 254, 247.0 / 214, 100.39},
        {{{0, 0}, {197, 247}, {255, 255}}, 0, 197, 0, 247, 247.0 / 197, 1.0, 167.88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at128);
        Add(Ramp(ColorMode::Grayscale));
        ASSERT_EQ(Play("Crvs", Curves({CurveEntry(C("Cmps"), c.points)})), piNoErr);
        const std::vector<int> levels = TargetLevels();
        const double width = c.to - c.from;
        for (int v = static_cast<int>(c.from); v <= static_cast<int>(c.to); v += 8) {
            const double expected
                = Hermite((v - c.from) / width, width, c.outputFrom, c.slopeFrom, c.outputTo, c.slopeTo);
            EXPECT_NEAR(levels[v], expected, kRounding) << v;
        }
        EXPECT_NEAR(levels[128], c.at128, kRounding) << "worked by hand";
        for (int v = 1; v < 256; ++v)
            EXPECT_GE(levels[v], levels[v - 1]) << v;
    }
}

TEST_F(AdjustmentTest, PointsCloseToTheEndsDoNotThrowTheMiddleOut)
{
    // Stretching a channel between its 0.1 % levels: the ends pinned at 0 and 255 lie one
    // level from the next points. The curve must keep rising and stay between the inner
    // points' outputs (a natural spline through these points swings up to 234 at level 64
    // and down to 21 at level 192).
    Add(Ramp(ColorMode::Grayscale));
    ASSERT_EQ(Play("Crvs", Curves({CurveEntry(C("Cmps"), {{0, 0}, {1, 8}, {254, 247}, {255, 255}})})), piNoErr);
    const std::vector<int> levels = TargetLevels();
    for (int v = 1; v <= 254; ++v) {
        EXPECT_GE(levels[v], 8 - kRounding) << v;
        EXPECT_LE(levels[v], 247 + kRounding) << v;
        EXPECT_GE(levels[v], levels[v - 1]) << v;
    }
    EXPECT_NEAR(levels[128], 8 + 127 * 239.0 / 253, 1.0) << "nearly the straight line between the inner points";
}

TEST_F(AdjustmentTest, ChannelCurvesComeBeforeTheCompositeCurve)
{
    Add(Ramp(ColorMode::RGB));
    ASSERT_EQ(Play("Crvs",
                  Curves({CurveEntry(C("Cmps"), {{0, 0}, {255, 128}}),
                      CurveEntry(C("Rd  "), {{0, 255}, {255, 0}})})),
        piNoErr);
    const std::vector<int> levels = TargetLevels();
    for (int v = 0; v < 256; ++v) {
        EXPECT_NEAR(levels[v * 3], (255 - v) * 128.0 / 255.0, kRounding) << "red: inverted, then halved";
        EXPECT_NEAR(levels[v * 3 + 1], v * 128.0 / 255.0, kRounding) << "green: halved";
        EXPECT_EQ(levels[v * 3 + 2], levels[v * 3 + 1]);
    }
}

TEST_F(AdjustmentTest, SixteenBitCurvesUseTheFullPrecision)
{
    const std::vector<int> samples = {7, 1000, 12345, 32768, 40001, 65534};
    Add(MakeDocument(6, 1, ColorMode::Grayscale, 16, [&](int x, int, int) { return samples[x]; }));
    ASSERT_EQ(Play("Crvs", Curves({CurveEntry(C("Gry "), {{0, 0}, {255, 128}})})), piNoErr);
    const std::vector<int> levels = TargetLevels();
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(levels[i], samples[i] * 128.0 / 255.0, kRounding) << samples[i];
}

TEST_F(AdjustmentTest, ColourCurvesOnGrayActAsOnAnEqualPartsColour)
{
    // Red inverted, green and blue untouched: gray v becomes the luma of (255 - v, v, v).
    Add(Ramp(ColorMode::Grayscale));
    ASSERT_EQ(Play("Crvs",
                  Curves({CurveEntry(C("Rd  "), {{0, 255}, {255, 0}}), CurveEntry(C("Cmps"), {{0, 0}, {255, 128}})})),
        piNoErr);
    const std::vector<int> levels = TargetLevels();
    for (int v = 0; v < 256; ++v) {
        const double luma = 0.299 * (255 - v) + 0.701 * v;
        EXPECT_NEAR(levels[v], luma * 128.0 / 255.0, kRounding) << v << ": luma, then the composite";
    }
    EXPECT_NEAR(levels[0], 38, kRounding) << "worked by hand: 0.299 * 255 = 76.2, halved";

    Add(Ramp(ColorMode::Grayscale));
    EXPECT_EQ(Play("Crvs", Curves({CurveEntry(C("Cyn "), {{0, 0}, {255, 128}})})), piParamErr)
        << "a channel neither gray nor RGB";
}

ActionDescriptor LevelsEntry(uint32_t channel, std::vector<int> input, double gamma, std::vector<int> output)
{
    ActionDescriptor entry;
    entry.Put(C("Chnl"), ChannelReference(channel));
    entry.Put(C("Inpt"), List({int32_t {input[0]}, int32_t {input[1]}}));
    entry.Put(C("Gmm "), gamma);
    entry.Put(C("Otpt"), List({int32_t {output[0]}, int32_t {output[1]}}));
    return entry;
}

TEST_F(AdjustmentTest, LevelsStretchTheInputRangeWithGamma)
{
    const struct {
        std::vector<int> input;
        double gamma;
        std::vector<int> output;
    } cases[] = {
        {{50, 200}, 1.0, {0, 255}}, {{0, 255}, 2.0, {0, 255}}, {{30, 220}, 0.5, {20, 230}},
        {{0, 255}, 1.0, {255, 0}}, // reversed output inverts
    };
    for (const auto& test : cases) {
        Add(Ramp(ColorMode::Grayscale));
        ASSERT_EQ(
            Play("Lvls",
                Adjustments({{C("LvlA"), LevelsEntry(C("Cmps"), test.input, test.gamma, test.output)}})),
            piNoErr);
        const std::vector<int> levels = TargetLevels();
        for (int v = 0; v < 256; ++v) {
            const double t
                = std::clamp((v - test.input[0]) / double(test.input[1] - test.input[0]), 0.0, 1.0);
            const double expected
                = test.output[0] + std::pow(t, 1 / test.gamma) * (test.output[1] - test.output[0]);
            EXPECT_NEAR(levels[v], expected, kRounding) << v << " gamma " << test.gamma;
        }
    }
}

TEST_F(AdjustmentTest, LevelsKeysDefaultToNoChange)
{
    Add(Ramp(ColorMode::RGB));
    ActionDescriptor blue;
    blue.Put(C("Chnl"), ChannelReference(C("Bl  ")));
    blue.Put(C("Gmm "), 2.0);
    ASSERT_EQ(Play("Lvls", Adjustments({{C("LvlA"), blue}})), piNoErr);
    const std::vector<int> levels = TargetLevels();
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(levels[v * 3], v);
        EXPECT_NEAR(levels[v * 3 + 2], 255 * std::sqrt(v / 255.0), kRounding);
    }
}

ActionDescriptor HueSaturationOf(int hue, int saturation, int lightness, bool colorize = false)
{
    ActionDescriptor master;
    master.Put(C("H   "), int32_t {hue});
    master.Put(C("Strt"), int32_t {saturation});
    master.Put(C("Lght"), int32_t {lightness});
    ActionDescriptor parameters = Adjustments({{C("Hst2"), master}});
    parameters.Put(C("Clrz"), colorize);
    return parameters;
}

Document OneColor(std::vector<int> rgb)
{
    return MakeDocument(1, 1, ColorMode::RGB, 8, [rgb](int, int, int c) { return rgb[c]; });
}

TEST_F(AdjustmentTest, HueSaturationWorksInHsl)
{
    const struct {
        const char* what;
        std::vector<int> color;
        ActionDescriptor parameters;
        std::vector<int> expected;
    } cases[] = {
        {"hue +120 turns red green", {255, 0, 0}, HueSaturationOf(120, 0, 0), {0, 255, 0}},
        {"hue -120 turns red blue", {255, 0, 0}, HueSaturationOf(-120, 0, 0), {0, 0, 255}},
        {"saturation -100 leaves the gray of L = (max + min) / 2", {200, 100, 50},
            HueSaturationOf(0, -100, 0), {125, 125, 125}},
        // L = 150/255, S = (100/255) / (2 - 300/255) = 0.476 -> 0.714; q = L + S - L S = 225/255, p = 2 L -
        // q.
        {"saturation +50 multiplies S by 1.5", {200, 100, 100}, HueSaturationOf(0, 50, 0), {225, 75, 75}},
        {"lightness +40 goes 40 % of the way to white", {100, 0, 200}, HueSaturationOf(0, 0, 40),
            {162, 102, 222}},
        {"lightness -50 halves", {100, 0, 200}, HueSaturationOf(0, 0, -50), {50, 0, 100}},
        // Luma 128/255 -> HSL(240, 1, 0.502): q = 1, p = 2 L - 1 = 1/255.
        {"colorize blue over mid-gray", {128, 128, 128}, HueSaturationOf(-120, 100, 0, true), {1, 1, 255}},
        // L = 100/255: q = L (1 + 0.5) = 150/255, p = 2 L - q = 50/255.
        {"colorize half-saturated red", {100, 100, 100}, HueSaturationOf(0, 50, 0, true), {150, 50, 50}},
    };
    for (const auto& test : cases) {
        Add(OneColor(test.color));
        ASSERT_EQ(Play("HStr", test.parameters), piNoErr) << test.what;
        EXPECT_EQ(TargetLevels(), test.expected) << test.what;
    }
}

TEST_F(AdjustmentTest, HueSaturationOnGrayscaleAppliesOnlyLightness)
{
    Add(MakeDocument(2, 1, ColorMode::Grayscale, 8, [](int x, int, int) { return x == 0 ? 100 : 250; }));
    ASSERT_EQ(Play("HStr", HueSaturationOf(90, 80, 40)), piNoErr);
    EXPECT_EQ(TargetLevels(), (std::vector<int> {162, 252})) << "100 + 155 * 0.4; 250 + 5 * 0.4 = 252";
}

TEST_F(AdjustmentTest, DesaturateGivesTheLuma)
{
    Add(MakeDocument(2, 1, ColorMode::RGB, 8, [](int x, int, int c) {
        const int colors[2][3] = {{200, 100, 50}, {10, 20, 250}};
        return colors[x][c];
    }));
    ASSERT_EQ(Play("Dsat"), piNoErr);
    // 0.299 R + 0.587 G + 0.114 B: 124.2 and 43.23.
    EXPECT_EQ(TargetLevels(), (std::vector<int> {124, 124, 124, 43, 43, 43}));
}

ActionDescriptor Mix(const std::vector<std::pair<uint32_t, double>>& weights)
{
    ActionDescriptor mix;
    for (const auto& [key, percent] : weights)
        mix.Put(key, PercentValue(percent));
    return mix;
}

TEST_F(AdjustmentTest, ChannelMixerMixesTheSourceChannels)
{
    const uint32_t red = C("Rd  ");
    const uint32_t green = C("Grn ");
    const uint32_t blue = C("Bl  ");
    ActionDescriptor swap;
    swap.Put(red, Object(C("ChMx"), Mix({{blue, 100}})));
    swap.Put(green, Object(C("ChMx"), Mix({{green, 100}, {C("Cnst"), 20}})));
    swap.Put(blue, Object(C("ChMx"), Mix({{red, 100}})));
    Add(OneColor({200, 100, 50}));
    ASSERT_EQ(Play("ChnM", swap), piNoErr);
    EXPECT_EQ(TargetLevels(), (std::vector<int> {50, 151, 200})) << "green + 20 % of 255 = 151";

    ActionDescriptor monochrome;
    monochrome.Put(C("Mnch"), true);
    monochrome.Put(C("Gry "), Object(C("ChMx"), Mix({{red, 40}, {green, 40}, {blue, 20}})));
    Add(OneColor({200, 100, 50}));
    ASSERT_EQ(Play("ChnM", monochrome), piNoErr);
    EXPECT_EQ(TargetLevels(), (std::vector<int> {130, 130, 130})) << "80 + 40 + 10";

    ActionDescriptor gray;
    gray.Put(C("Gry "), Object(C("ChMx"), Mix({{C("Gry "), 150}, {C("Cnst"), -12}})));
    Add(MakeDocument(1, 1, ColorMode::Grayscale, 8, [](int, int, int) { return 100; }));
    ASSERT_EQ(Play("ChnM", gray), piNoErr);
    EXPECT_EQ(TargetLevels(), (std::vector<int> {119})) << "150 - 30.6 = 119.4";

    // On gray, an RGB mix sees three equal sources; its outputs return to gray by luma.
    ActionDescriptor colourOnGray;
    colourOnGray.Put(red, Object(C("ChMx"), Mix({{red, 50}, {blue, 50}})));
    colourOnGray.Put(green, Object(C("ChMx"), Mix({{green, 100}, {C("Cnst"), 10}})));
    colourOnGray.Put(blue, Object(C("ChMx"), Mix({{blue, 200}})));
    Add(MakeDocument(1, 1, ColorMode::Grayscale, 8, [](int, int, int) { return 100; }));
    ASSERT_EQ(Play("ChnM", colourOnGray), piNoErr);
    EXPECT_EQ(TargetLevels(), (std::vector<int> {126}))
        << "0.299 * 100 + 0.587 * 125.5 + 0.114 * 200 = 126.4";

    ActionDescriptor monochromeOnGray;
    monochromeOnGray.Put(C("Mnch"), true);
    monochromeOnGray.Put(C("Gry "), Object(C("ChMx"), Mix({{red, 40}, {green, 40}, {blue, 40}})));
    Add(MakeDocument(1, 1, ColorMode::Grayscale, 8, [](int, int, int) { return 100; }));
    ASSERT_EQ(Play("ChnM", monochromeOnGray), piNoErr);
    EXPECT_EQ(TargetLevels(), (std::vector<int> {120})) << "three sources of 40 % each";
}

TEST_F(AdjustmentTest, InvertIsExactAtBothDepths)
{
    Add(Ramp(ColorMode::RGB));
    ASSERT_EQ(Play("Invr"), piNoErr);
    const std::vector<int> levels = TargetLevels();
    for (int i = 0; i < 256 * 3; ++i)
        EXPECT_EQ(levels[i], 255 - i / 3);

    const std::vector<int> samples = {0, 1, 12345, 32768, 65535};
    Add(MakeDocument(5, 1, ColorMode::Grayscale, 16, [&](int x, int, int) { return samples[x]; }));
    ASSERT_EQ(Play("Invr"), piNoErr);
    EXPECT_EQ(TargetLevels(), (std::vector<int> {65535, 65534, 53190, 32767, 0}));
}

ActionDescriptor BrightnessContrastOf(int brightness, int contrast, bool legacy)
{
    ActionDescriptor parameters;
    parameters.Put(C("Brgh"), int32_t {brightness});
    parameters.Put(C("Cntr"), int32_t {contrast});
    parameters.Put(StringIDToTypeID("useLegacy"), legacy);
    return parameters;
}

// The modern curves, written out from their definition: a bend v + 4 b v (1 - v), b = B / 600,
// then the S-curve of slope k = 3^(C / 100) at mid-gray.
double Modern(double v, int brightness, int contrast)
{
    v /= 255;
    const double b = brightness / 600.0;
    v += 4 * b * v * (1 - v);
    const double k = std::pow(3.0, contrast / 100.0);
    v = v < 0.5 ? std::pow(2 * v, k) / 2 : 1 - std::pow(2 * (1 - v), k) / 2;
    return v * 255;
}

TEST_F(AdjustmentTest, ModernBrightnessAndContrastBendWithoutClipping)
{
    const std::pair<int, int> settings[] = {{60, 0}, {-150, 0}, {150, 0}, {0, 100}, {0, -50}, {40, 50}};
    for (const auto& [brightness, contrast] : settings) {
        Add(Ramp(ColorMode::Grayscale));
        ASSERT_EQ(Play("BrgC", BrightnessContrastOf(brightness, contrast, false)), piNoErr);
        const std::vector<int> levels = TargetLevels();
        EXPECT_EQ(levels[0], 0) << "black stays";
        EXPECT_EQ(levels[255], 255) << "white stays";
        for (int v = 0; v < 256; ++v) {
            EXPECT_NEAR(levels[v], Modern(v, brightness, contrast), kRounding) << v;
            if (v > 0) {
                EXPECT_GE(levels[v], levels[v - 1]) << "monotonic";
            }
        }
    }
    Add(Ramp(ColorMode::Grayscale));
    ASSERT_EQ(Play("BrgC", BrightnessContrastOf(150, 0, false)), piNoErr);
    EXPECT_EQ(TargetLevels()[128], 192)
        << "brightness 150 lifts mid-gray by a quarter: 128/255 + 0.25 = 0.752";
}

TEST_F(AdjustmentTest, LegacyBrightnessAndContrastShiftAndClip)
{
    Add(Ramp(ColorMode::Grayscale));
    ASSERT_EQ(Play("BrgC", BrightnessContrastOf(20, 50, true)), piNoErr);
    const std::vector<int> levels = TargetLevels();
    for (int v = 0; v < 256; ++v)
        EXPECT_NEAR(levels[v], std::clamp((v + 20 - 127.5) * 1.5 + 127.5, 0.0, 255.0), kRounding) << v;
    EXPECT_EQ(levels[240], 255) << "clipped";
}

} // namespace
} // namespace platform
