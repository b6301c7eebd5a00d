// The filters played through the host on small hand-worked images: a step edge, a single
// bright pixel, a gradient. Expectations come from the filters' definitions, computed here.
#include "PixelTestSupport.h"

#include <cmath>
#include <numeric>

namespace platform {
namespace {

// ---- reference Gaussian: weights exp(-i^2 / 2 sigma^2) down to 1/1000 of the centre, normalised ----

std::vector<double> GaussianWeights(double sigma)
{
    // Reach grows while the next offset's weight is at least 0.001 of the centre's; for sigma 1,
    // exp(-4.5) ≈ 0.011 passes and exp(-8) ≈ 0.00034 fails, giving reach 3 and 7 weights.
    int reach = 0;
    while (std::exp(-(reach + 1.0) * (reach + 1.0) / (2 * sigma * sigma)) >= 0.001)
        ++reach;
    std::vector<double> weights;
    for (int i = -reach; i <= reach; ++i)
        weights.push_back(std::exp(-i * i / (2 * sigma * sigma)));
    // Normalised to sum to 1, so a flat row stays flat.
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    for (double& weight : weights)
        weight /= sum;
    return weights;
}

// The row blurred along x, the ends extended.
std::vector<double> Blurred(const std::vector<double>& row, double sigma)
{
    const std::vector<double> weights = GaussianWeights(sigma);
    // weights holds 2 * reach + 1 entries, so integer halving gives reach back.
    const int reach = static_cast<int>(weights.size() / 2);
    const int width = static_cast<int>(row.size());
    std::vector<double> out(row.size(), 0.0);
    for (int x = 0; x < width; ++x) {
        // Columns outside the row are clamped to the nearest end; e.g. x = 0 with reach 3 reads
        // row[0] four times.
        for (int i = -reach; i <= reach; ++i)
            out[x] += weights[i + reach] * row[std::clamp(x + i, 0, width - 1)];
    }
    return out;
}

// Levels of a step from `low` to `high` at column `edge`.
std::vector<double> Step(int width, int edge, double low, double high)
{
    // Step(40, 20, 30, 220) gives twenty columns of 30, then twenty of 220.
    std::vector<double> row(width);
    for (int x = 0; x < width; ++x)
        row[x] = x < edge ? low : high;
    return row;
}

// A gray document whose rows all hold `row` (levels).
Document RowsOf(const std::vector<double>& row, int height, int depth)
{
    const int width = static_cast<int>(row.size());
    // Every row and channel gets the same levels, truncated to int.
    return MakeDocument(width, height, ColorMode::Grayscale, depth,
        [&](int x, int, int) { return static_cast<int>(row[x]); });
}

// A result rounded correctly to the nearest level, up to float noise.
constexpr double kRounding = 0.5 + 1e-3;

void ExpectRows(
    const std::vector<int>& levels, const std::vector<double>& expected, int height, const char* what)
{
    // levels is read row-major, with the width taken from expected, so every row is compared with
    // the same expected row; the size check stops the test before any read past the end.
    const std::size_t width = expected.size();
    ASSERT_EQ(levels.size(), width * height);
    for (int y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x)
            EXPECT_NEAR(levels[y * width + x], expected[x], kRounding) << what << " at " << x << ", " << y;
    }
}

ActionDescriptor Radius(double radius)
{
    ActionDescriptor parameters;
    // The single 'Rds ' value in pixels, used here for blur, high pass and median.
    parameters.Put(C("Rds "), PixelValue(radius));
    return parameters;
}

ActionDescriptor Unsharp(double amount, double radius, int threshold)
{
    ActionDescriptor parameters;
    // The amount is in percent, so 150 corresponds to 1.5 in Sharpened; the threshold is in
    // levels.
    parameters.Put(C("Amnt"), PercentValue(amount));
    parameters.Put(C("Rds "), PixelValue(radius));
    parameters.Put(C("Thsh"), int32_t {threshold});
    return parameters;
}

ActionDescriptor Kernel(const std::vector<int>& weights, int scale, int offset)
{
    ActionDescriptor parameters;
    // The 25 weights go in as longs for the 5 by 5 'Mtrx', next to the scale and offset.
    std::vector<ActionValue> values(weights.begin(), weights.end());
    parameters.Put(C("Scl "), int32_t {scale});
    parameters.Put(C("Ofst"), int32_t {offset});
    parameters.Put(C("Mtrx"), List(values));
    return parameters;
}

ActionDescriptor FadeBy(double opacity, uint32_t mode)
{
    ActionDescriptor parameters;
    // The opacity is in percent, with the mode as a 'BlnM' enumeration.
    parameters.Put(C("Opct"), PercentValue(opacity));
    parameters.Put(C("Md  "), Enumerated {C("BlnM"), mode});
    return parameters;
}

// The edge-width kernel of the processor plug-in: 20 at the centre, -5 on its four neighbours.
const std::vector<int> kEdgeKernel
    = {0, 0, 0, 0, 0, 0, 0, -5, 0, 0, 0, -5, 20, -5, 0, 0, 0, -5, 0, 0, 0, 0, 0, 0, 0};

using FilterTest = PixelCommandTest;

TEST_F(FilterTest, GaussianBlurOfAStepEdge)
{
    // Three rows of the 30-to-220 step at 8 bits; radius 2 is compared with the reference blur at
    // sigma 2.
    const std::vector<double> step = Step(40, 20, 30, 220);
    Add(RowsOf(step, 3, 8));
    ASSERT_EQ(Play("GsnB", Radius(2.0)), piNoErr);
    ExpectRows(TargetLevels(), Blurred(step, 2.0), 3, "blurred step");
}

TEST_F(FilterTest, GaussianBlurOfOneBrightPixelIsTheKernel)
{
    // 16 bits, so the kernel's weights show with 1/65535 precision.
    Add(MakeDocument(
        15, 15, ColorMode::Grayscale, 16, [](int x, int y, int) { return x == 7 && y == 7 ? 65535 : 0; }));
    ASSERT_EQ(Play("GsnB", Radius(1.0)), piNoErr);
    const std::vector<double> weights = GaussianWeights(1.0);
    const int reach = static_cast<int>(weights.size() / 2);
    // Confirms the reference cut-off for sigma 1 before its weights are used.
    ASSERT_EQ(reach, 3) << "exp(-9/2) > 0.001 > exp(-16/2)";
    const std::vector<int> levels = TargetLevels();
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            const int dx = x - 7;
            const int dy = y - 7;
            // The 2D kernel is the product of the 1D weights, so each pixel within reach expects
            // 65535 times its column weight times its row weight; pixels beyond reach expect 0.
            const double expected = std::abs(dx) <= reach && std::abs(dy) <= reach
                ? 65535.0 * weights[dx + reach] * weights[dy + reach]
                : 0.0;
            EXPECT_NEAR(levels[y * 15 + x], expected, kRounding) << x << ", " << y;
        }
    }
}

TEST_F(FilterTest, FiltersWorkOnEachColourChannelAndKeepTransparency)
{
    // Red: a step up; green: flat; blue: a step down; alpha: varied and kept.
    Document document = MakeDocument(
        24, 2, ColorMode::RGB, 8,
        [](int x, int, int c) {
            // Channels in order: red steps up at column 12, green is flat at 90, blue steps down,
            // and alpha is 40 + 8x.
            const int levels[] = {x < 12 ? 0 : 240, 90, x < 12 ? 200 : 10, 40 + 8 * x};
            return levels[c];
        },
        true);
    Add(document);
    ASSERT_EQ(Play("GsnB", Radius(1.5)), piNoErr);
    const std::vector<double> red = Blurred(Step(24, 12, 0, 240), 1.5);
    const std::vector<double> blue = Blurred(Step(24, 12, 200, 10), 1.5);
    const std::vector<int> levels = TargetLevels();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Four interleaved samples per pixel, with alpha last.
            const int* pixel = &levels[(y * 24 + x) * 4];
            EXPECT_NEAR(pixel[0], red[x], kRounding) << x;
            // The flat channel must stay exactly 90.
            EXPECT_EQ(pixel[1], 90) << x;
            EXPECT_NEAR(pixel[2], blue[x], kRounding) << x;
            EXPECT_EQ(pixel[3], 40 + 8 * x) << "transparency is kept";
        }
    }
}

TEST_F(FilterTest, HighPassIsTheOriginalLessTheBlurAroundMidGray)
{
    const std::vector<double> step = Step(30, 15, 60, 180);
    Add(RowsOf(step, 2, 8));
    ASSERT_EQ(Play("HghP", Radius(2.5)), piNoErr);
    const std::vector<double> blur = Blurred(step, 2.5);
    std::vector<double> expected(step.size());
    for (std::size_t x = 0; x < step.size(); ++x)
        expected[x] = std::clamp(step[x] - blur[x] + 127.5, 0.0, 255.0);
    ExpectRows(TargetLevels(), expected, 2, "high pass");
    // Column 0 is flat, so its 127.5 must round up to 128.
    EXPECT_EQ(TargetLevels()[0], 128) << "flat areas become mid-gray (127.5 rounds up)";
}

// original + amount (original - blur) where |original - blur| > threshold levels.
std::vector<double> Sharpened(const std::vector<double>& row, double amount, double radius, int threshold)
{
    const std::vector<double> blur = Blurred(row, radius);
    std::vector<double> out(row.size());
    for (std::size_t x = 0; x < row.size(); ++x) {
        // The threshold is compared strictly, so a difference equal to it is left alone.
        const double difference = row[x] - blur[x];
        // Sharpened levels are clipped to the 8-bit range.
        out[x] = std::abs(difference) > threshold ? std::clamp(row[x] + amount * difference, 0.0, 255.0)
                                                  : row[x];
    }
    return out;
}

TEST_F(FilterTest, UnsharpMaskOfAStepEdge)
{
    const std::vector<double> step = Step(30, 15, 100, 150);
    Add(RowsOf(step, 2, 8));
    // 150 percent is an amount of 1.5 in the reference, and threshold 0 lets every column that
    // differs from its blur change.
    ASSERT_EQ(Play("UnsM", Unsharp(150, 1.0, 0)), piNoErr);
    ExpectRows(TargetLevels(), Sharpened(step, 1.5, 1.0, 0), 2, "sharpened");
    // Columns 14 and 15 lie on either side of the step at 15.
    EXPECT_LT(TargetLevels()[14], 100) << "the dark side of the edge darkens";
    EXPECT_GT(TargetLevels()[15], 150) << "the bright side brightens";
}

TEST_F(FilterTest, UnsharpMaskLeavesDifferencesUpToTheThreshold)
{
    const std::vector<double> gentle = Step(30, 15, 100, 106); // at most 3 levels from its blur
    Add(RowsOf(gentle, 2, 8));
    // Threshold 3 leaves every column as it was.
    ASSERT_EQ(Play("UnsM", Unsharp(200, 1.0, 3)), piNoErr);
    ExpectRows(TargetLevels(), gentle, 2, "under the threshold");

    // Threshold 1 lets the columns nearest the edge change.
    const std::vector<double> expected = Sharpened(gentle, 2.0, 1.0, 1);
    ASSERT_NE(expected, gentle) << "some differences exceed 1 level";
    ASSERT_EQ(Play("UnsM", Unsharp(200, 1.0, 1)), piNoErr);
    ExpectRows(TargetLevels(), expected, 2, "over the threshold");
}

TEST_F(FilterTest, CustomKernelMeasuresEdgesExactlyAtEightBits)
{
    // 20 v - 5 (left + right + up + down) + 1, clipped; edges extend the border pixels.
    Add(MakeDocument(7, 5, ColorMode::Grayscale, 8, [](int x, int y, int) {
        if (x == 3 && y == 2)
            return 10; // a lone pixel
        return x >= 5 ? 100 : 0; // and a step at column 5
    }));
    ASSERT_EQ(Play("Cstm", Kernel(kEdgeKernel, 1, 1)), piNoErr);
    // Flat areas of 0 come out as 1, because the weights sum to 0 and the offset is 1.
    const std::vector<int> expected = {
        1, 1, 1, 1, 0, 255, 1, // row 0: next to the step -500 + 1 -> 0, on it 1000 - 500 + 1 -> 255
        1, 1, 1, 0, 0, 255, 1, // row 1: above the lone pixel -50 + 1 -> 0
        1, 1, 0, 201, 0, 255, 1, // row 2: the lone pixel 200 + 1, beside it 0
        1, 1, 1, 0, 0, 255, 1, //
        1, 1, 1, 1, 0, 255, 1, // the last column extends: 20 v - 5 (4 v) + 1 = 1
    };
    EXPECT_EQ(TargetLevels(), expected);
}

TEST_F(FilterTest, CustomKernelRoundsHalvesUpAndAppliesItsScale)
{
    // Centre weight 1, scale 2: v / 2, so odd levels land on halves.
    std::vector<int> centre(25, 0);
    // Index 12 is the centre of the 5 by 5 kernel.
    centre[12] = 1;
    // Levels 3, 5, 7 and 9 halve to 1.5 through 4.5.
    Add(MakeDocument(4, 1, ColorMode::Grayscale, 8, [](int x, int, int) { return 3 + 2 * x; }));
    ASSERT_EQ(Play("Cstm", Kernel(centre, 2, 0)), piNoErr);
    EXPECT_EQ(TargetLevels(), (std::vector<int> {2, 3, 4, 5})) << "1.5, 2.5, 3.5, 4.5 round up";
}

TEST_F(FilterTest, CustomKernelAtSixteenBitsWorksOnTheSameScale)
{
    const std::vector<int> row = {21000, 20000, 18500, 18500};
    Add(MakeDocument(4, 1, ColorMode::Grayscale, 16, [&](int x, int, int) { return row[x]; }));
    ASSERT_EQ(Play("Cstm", Kernel(kEdgeKernel, 1, 1)), piNoErr);
    // One row extends up and down to itself: 20 v - 5 (left + right + 2 v) + 1 = 10 v - 5 (left + right) + 1,
    // on the 0..255 scale, unrounded until the 16-bit level.
    const std::vector<int> levels = TargetLevels();
    for (int x = 0; x < 4; ++x) {
        const double left = row[std::max(x - 1, 0)];
        const double right = row[std::min(x + 1, 3)];
        // The 16-bit difference is taken to the 0..255 scale by 255 / 65535, the offset 1 is
        // added, and the result is clipped and scaled back to 16 bits.
        const double value = (10 * row[x] - 5 * (left + right)) * 255.0 / 65535 + 1;
        EXPECT_NEAR(levels[x], std::clamp(value, 0.0, 255.0) / 255 * 65535, kRounding) << x;
    }
    // At x = 2: 10 * 18500 - 5 * (20000 + 18500) = -7500, which is negative and clips to 0.
    EXPECT_EQ(levels[2], 0) << "clipped below";
    // At x = 3 the clamped right neighbour makes the difference 0, so the result is 1 on the
    // 0..255 scale, which is 65535 / 255 = 257.
    EXPECT_EQ(levels[3], 257) << "flat: 0 + 1 on the 0..255 scale";
}

TEST_F(FilterTest, MedianTakesTheMiddleOfTheSquare)
{
    for (const int depth : {8, 16}) {
        // At 16 bits every level is multiplied by 257, so the same medians hold once multiplied by
        // unit.
        const int unit = depth == 16 ? 257 : 1;
        // f = 10 x + y, with a bright speck at (2, 2).
        Add(MakeDocument(5, 5, ColorMode::Grayscale, depth,
            [unit](int x, int y, int) { return (x == 2 && y == 2 ? 250 : 10 * x + y) * unit; }));
        // Radius 1 is a 3 by 3 window.
        ASSERT_EQ(Play("Mdn ", Radius(1)), piNoErr);
        const std::vector<int> levels = TargetLevels();
        // (0, 0): the extended corner holds 0 four times, 10 and 1 twice, 11 once: the 5th is 1.
        EXPECT_EQ(levels[0], 1 * unit) << depth;
        // (2, 2): the speck is gone; the ramp around it gives the middle of 11..33 without 22: 23.
        EXPECT_EQ(levels[2 * 5 + 2], 23 * unit) << depth;
        // (1, 3): the speck is one of nine there; the middle stays 13.
        EXPECT_EQ(levels[3 * 5 + 1], 13 * unit) << depth;
    }
}

TEST_F(FilterTest, MedianOfAPictureSmallerThanItsWindowRepeatsTheBorder)
{
    for (const int depth : {8, 16}) {
        const int unit = depth == 16 ? 257 : 1;
        // 10 20 30 over 40 50 60.
        const auto rows = [unit](int x, int y, int) { return 10 * (1 + x + 3 * y) * unit; };
        const struct {
            int radius;
            int x, y;
            int median;
        } cases[] = {
            // Columns 0 0 0 1 2 and rows 0 0 1 1 1 around (0, 1): 10 x6, 20 x2, 30 x2, 40 x9, ...;
            // the 13th of 25 is 40.
            {2, 0, 1, 40},
            // Columns 0 0 1 2 2 and rows 0 0 0 1 1 around (1, 0): 10 x6, 20 x3, 30 x6, ...: 30.
            {2, 1, 0, 30},
            // 201 x 201 around (0, 0): columns 0, 1 and 2 count 101, 1 and 99, rows 0 and 1 count
            // 101 and 100; 10, 20 and 30 take places 1 to 20301, and the middle is place 20201: 30.
            {100, 0, 0, 30},
        };
        for (const auto& test : cases) {
            // Each case adds a fresh document, so one median never feeds the next.
            Add(MakeDocument(3, 2, ColorMode::Grayscale, depth, rows));
            ASSERT_EQ(Play("Mdn ", Radius(test.radius)), piNoErr) << "radius " << test.radius;
            // The picture is 3 wide, so the pixel's index is y * 3 + x.
            EXPECT_EQ(TargetLevels()[static_cast<std::size_t>(test.y * 3 + test.x)], test.median * unit)
                << "radius " << test.radius << " at " << test.x << ", " << test.y << ", " << depth << " bits";
        }
    }
}

TEST_F(FilterTest, FiltersChangeOnlyTheSelectionAndSoftlyAtItsEdge)
{
    // Rows 0, 1 and 2 are selected fully, a quarter and not at all; every row holds the same step.
    const std::vector<double> step = Step(12, 6, 0, 200);
    const std::vector<double> blurred = Blurred(step, 1.0);
    std::vector<double> inverted(step.size());
    for (std::size_t x = 0; x < step.size(); ++x)
        inverted[x] = 255 - step[x];
    const struct {
        const char* event;
        ActionDescriptor parameters;
        // Refers to the vectors above, which outlive the loop.
        const std::vector<double>& changed;
    } cases[] = {{"Invr", {}, inverted}, {"GsnB", Radius(1.0), blurred}};
    for (const auto& test : cases) {
        Document document = RowsOf(step, 3, 8);
        // A one-channel mask starting at 0: row 0 is set to 1, row 1 to 0.25, and row 2 stays
        // unselected.
        auto selection = std::make_shared<Raster>(12, 3, 1, 0.0f);
        for (int x = 0; x < 12; ++x) {
            selection->At(x, 0, 0) = 1.0f;
            selection->At(x, 1, 0) = 0.25f;
        }
        document.content.selection = selection;
        Add(document);
        ASSERT_EQ(Play(test.event, test.parameters), piNoErr) << test.event;
        const std::vector<int> levels = TargetLevels();
        for (int x = 0; x < 12; ++x) {
            EXPECT_NEAR(levels[x], test.changed[x], kRounding) << test.event << " selected, at " << x;
            // A partial selection mixes linearly, a quarter of the way from the original to the
            // changed value.
            EXPECT_NEAR(levels[12 + x], step[x] + (test.changed[x] - step[x]) * 0.25, kRounding)
                << test.event << " a quarter selected, at " << x;
            // Unselected pixels must match exactly.
            EXPECT_EQ(levels[24 + x], step[x]) << test.event << " not selected, at " << x;
        }
    }
}

TEST_F(FilterTest, SixteenBitResultsStayOnSixteenBitLevels)
{
    Add(MakeDocument(20, 6, ColorMode::RGB, 16,
        [](int x, int y, int c) { return (x * 3119 + y * 977 + c * 31) % 65536; }));
    // Each command runs on the previous one's output.
    for (const char* event : {"GsnB", "HghP", "Mdn "})
        ASSERT_EQ(Play(event, Radius(1.3)), piNoErr) << event;
    ASSERT_EQ(Play("UnsM", Unsharp(120, 0.8, 2)), piNoErr);
    ASSERT_EQ(Play("Cstm", Kernel(kEdgeKernel, 3, 7)), piNoErr);
    TargetLevels(); // fails for any sample that is not k / 65535
}

// ---- Fade ----

TEST_F(FilterTest, FadeBlendsTheFilterResultOverThePixelsBefore)
{
    const std::vector<double> step = Step(20, 10, 40, 200);
    Add(RowsOf(step, 2, 8));
    const std::vector<int> before = TargetLevels();
    ASSERT_EQ(Play("GsnB", Radius(2.0)), piNoErr);
    const std::vector<int> blurred = TargetLevels();
    ASSERT_EQ(Play("Fade", FadeBy(50, C("Nrml"))), piNoErr);
    std::vector<int> faded = TargetLevels();
    for (std::size_t i = 0; i < faded.size(); ++i)
        EXPECT_NEAR(faded[i], (before[i] + blurred[i]) / 2.0, kRounding) << i;
    EXPECT_EQ(host.FrontDocument()->history.back().name, "Fade");
    // The fade source is used up, so a second Fade fails with a message.
    EXPECT_FALSE(host.FrontDocument()->fadeSource) << "Fade leaves nothing to fade";
    std::string message;
    EXPECT_EQ(Play("Fade", FadeBy(50, C("Nrml")), &message), piParamErr);
    EXPECT_NE(message.find("nothing to fade"), std::string::npos) << message;
}

TEST_F(FilterTest, FadeUsesTheBlendModeAndOpacity)
{
    Add(RowsOf(Step(20, 10, 60, 220), 1, 8));
    const std::vector<int> before = TargetLevels();
    ASSERT_EQ(Play("Invr"), piNoErr);
    // Multiply at full opacity gives before times inverted over 255; e.g. 60 gives 60 * 195 / 255
    // ≈ 45.9.
    ASSERT_EQ(Play("Fade", FadeBy(100, C("Mltp"))), piNoErr);
    const std::vector<int> multiplied = TargetLevels();
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(multiplied[i], before[i] * (255.0 - before[i]) / 255.0, kRounding) << i;

    ASSERT_EQ(Play("Invr"), piNoErr);
    // Before this Invert the pixels were the multiplied result, so opacity 0 must give exactly
    // that back.
    ASSERT_EQ(Play("Fade", FadeBy(0, C("Scrn"))), piNoErr);
    EXPECT_EQ(TargetLevels(), multiplied) << "opacity 0 gives back the pixels before";
}

TEST_F(FilterTest, FadeWithinASoftSelectionRedoesTheChange)
{
    Document document = RowsOf(Step(16, 8, 30, 230), 1, 8);
    // Every pixel is half selected.
    auto selection = std::make_shared<Raster>(16, 1, 1, 0.5f);
    document.content.selection = selection;
    Add(document);
    const std::vector<int> before = TargetLevels();
    ASSERT_EQ(Play("GsnB", Radius(1.0)), piNoErr);
    const std::vector<int> blurred = TargetLevels();
    // Normal at 100 percent reproduces the blur as it landed within the half selection.
    ASSERT_EQ(Play("Fade", FadeBy(100, C("Nrml"))), piNoErr);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(TargetLevels()[i], blurred[i]) << "full Normal changes nothing";

    ASSERT_EQ(Play("GsnB", Radius(1.0)), piNoErr);
    const std::vector<int> second = TargetLevels();
    // Opacity 0 returns to the pixels before the second blur, which are the first blur's result.
    ASSERT_EQ(Play("Fade", FadeBy(0, C("Nrml"))), piNoErr);
    EXPECT_NE(second, TargetLevels());
    EXPECT_EQ(TargetLevels(), blurred) << "opacity 0 gives back the pixels before";
}

TEST_F(FilterTest, FadeRefusesAnotherLayer)
{
    Document document = RowsOf(Step(8, 4, 0, 255), 1, 8);
    Layer upper = document.content.layers[0];
    upper.name = "Upper";
    upper.background = false;
    // The upper layer's raster is 8 by 1 with 2 channels, filled with 1.0.
    upper.pixels = std::make_shared<Raster>(8, 1, 2, 1.0f);
    document.content.layers.push_back(upper);
    // Invert acts on layer 0, and the target then moves to layer 1, so Fade must refuse.
    document.content.targetLayer = 0;
    Document& added = Add(document);
    ASSERT_EQ(Play("Invr"), piNoErr);
    added.content.targetLayer = 1;
    std::string message;
    EXPECT_EQ(Play("Fade", FadeBy(50, C("Nrml")), &message), piParamErr);
    EXPECT_NE(message.find("another layer"), std::string::npos) << message;
}

// ---- what every filter and adjustment does to the document ----

struct PlayCase {
    // The event, its parameters and the history state name it must leave.
    const char* event;
    ActionDescriptor parameters;
    const char* stateName;
};

// A single curve on the 'Cmps' channel through the points (0, 20) and (255, 235).
ActionDescriptor Curve()
{
    ActionDescriptor point0;
    point0.Put(C("Hrzn"), 0.0);
    point0.Put(C("Vrtc"), 20.0);
    ActionDescriptor point1;
    point1.Put(C("Hrzn"), 255.0);
    point1.Put(C("Vrtc"), 235.0);
    ActionDescriptor entry;
    entry.Put(C("Chnl"), ChannelReference(C("Cmps")));
    entry.Put(C("Crv "), List({Object(C("Pnt "), point0), Object(C("Pnt "), point1)}));
    ActionDescriptor parameters;
    parameters.Put(C("Adjs"), List({Object(C("CrvA"), entry)}));
    return parameters;
}

// Twelve commands, each with parameters it accepts and the name of the state it leaves.
std::vector<PlayCase> EveryCommand()
{
    ActionDescriptor levels;
    ActionDescriptor levelsEntry;
    levelsEntry.Put(C("Chnl"), ChannelReference(C("Cmps")));
    levelsEntry.Put(C("Gmm "), 1.4);
    levels.Put(C("Adjs"), List({Object(C("LvlA"), levelsEntry)}));
    ActionDescriptor hue;
    ActionDescriptor master;
    master.Put(C("H   "), int32_t {30});
    master.Put(C("Strt"), int32_t {10});
    master.Put(C("Lght"), int32_t {-5});
    hue.Put(C("Adjs"), List({Object(C("Hst2"), master)}));
    ActionDescriptor mixer;
    ActionDescriptor gray;
    gray.Put(C("Gry "), PercentValue(90));
    mixer.Put(C("Gry "), Object(C("ChMx"), gray));
    ActionDescriptor brightness;
    brightness.Put(C("Brgh"), int32_t {20});
    brightness.Put(C("Cntr"), int32_t {30});
    return {
        {"GsnB", Radius(1.0), "Gaussian Blur"},
        {"HghP", Radius(1.0), "High Pass"},
        {"UnsM", Unsharp(100, 1.0, 0), "Unsharp Mask"},
        {"Cstm", Kernel(kEdgeKernel, 1, 1), "Custom"},
        {"Mdn ", Radius(1), "Median"},
        {"Crvs", Curve(), "Curves"},
        {"Lvls", levels, "Levels"},
        {"HStr", hue, "Hue/Saturation"},
        {"Dsat", {}, "Desaturate"},
        {"ChnM", mixer, "Channel Mixer"},
        {"Invr", {}, "Invert"},
        {"BrgC", brightness, "Brightness/Contrast"},
    };
}

TEST_F(FilterTest, EachChangeIsAHistoryStateAndLeavesAFadeSource)
{
    // Every command in the loop runs on the same document, each after the one before.
    Document& document
        = Add(MakeDocument(9, 7, ColorMode::Grayscale, 8, [](int x, int y, int) { return x * 20 + y * 5; }));
    for (const PlayCase& test : EveryCommand()) {
        // Kept to compare with fadeSource->before and with the layer's pixels after the play.
        const Pixels before = document.content.layers[0].pixels;
        const std::size_t states = document.history.size();
        ASSERT_EQ(Play(test.event, test.parameters), piNoErr) << test.event;
        EXPECT_EQ(document.history.size(), states + 1) << test.event;
        EXPECT_EQ(document.history.back().name, test.stateName);
        ASSERT_TRUE(document.fadeSource) << test.event;
        // The fade source names the layer that changed and holds its pixels from before the play.
        EXPECT_EQ(document.fadeSource->layerID, document.content.layers[0].id);
        EXPECT_EQ(document.fadeSource->before, before) << "the pixels before, shared";
        EXPECT_NE(document.content.layers[0].pixels, before) << "a new raster, the old one untouched";
        EXPECT_TRUE(document.dirty);
    }
}

// Plays three parameterless commands silently on the host passed through data, stopping at the
// first error.
PIErr PlayThreeChanges(void* data)
{
    Host& host = *static_cast<Host*>(data);
    for (const char* event : {"Invr", "Dsat", "Invr"}) {
        // Any non-zero PIErr counts as true and is returned at once.
        if (const PIErr error = host.Play(FourCharCode(event), nullptr, plugInDialogSilent, nullptr))
            return error;
    }
    return piNoErr;
}

TEST_F(FilterTest, InsideASuspendedHistoryChangesFoldIntoItsState)
{
    Document& document
        = Add(MakeDocument(4, 4, ColorMode::RGB, 8, [](int x, int, int c) { return 60 * c + x; }));
    // Even with an empty reference, the three changes end up as one state on this document, two
    // states in all.
    ASSERT_EQ(host.SuspendHistory(ActionReference {}, PlayThreeChanges, &host, "Dozerid"), piNoErr);
    ASSERT_EQ(document.history.size(), 2u);
    EXPECT_EQ(document.history.back().name, "Dozerid");
}

} // namespace
} // namespace platform
