// Effects on pictures with transparency, through dozerid apply: every pixel keeps the alpha it
// had, and the colours of every pixel that shows are those the effect gives the same picture
// without transparency.
#include "Fixtures.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Outcome = CommandOutcome;

// One picture format under test: the number of colour bands (3 or 1) and the bits per sample.
struct Kind {
    const char* name;
    int colors;
    int depth;
};

const Kind kKinds[] = {{"RGB 8", 3, 8}, {"RGB 16", 3, 16}, {"gray 8", 1, 8}, {"gray 16", 1, 16}};

// Each effect is the dozerid arguments naming module, set and effect. When changesGray is false
// the effect is skipped for gray kinds, because the check that the effect changes the picture
// would fail for them.
const struct Effect {
    const char* arguments;
    bool changesGray;
} kEffects[] = {
    {"--module \"Vireo Palette 2\" --set Toning --effect Sepia", true},
    {"--module \"Vireo Palette 2\" --set Saturation --effect \"More Saturation\"", false},
    {"--module \"Vireo Palette 2\" --set \"Contrast Curves\" --effect \"Medium Contrast\"", true},
    {"--module \"Vireo Intake Sharpener 2\" --set \"Digital Camera Up To 12 MP\" --effect \"Narrow Edges\"", true},
};

// Gives the alpha ramp 64 steps across each row.
constexpr int kWidth = 64;
constexpr int kHeight = 8;

class TransparencyTest : public ::testing::Test {
protected:
    // Runs dozerid with DISPLAY and WAYLAND_DISPLAY removed from its environment and with
    // XDG_CONFIG_HOME set to a folder inside the scratch folder; returns the exit status and the
    // output.
    Outcome Dozerid(const std::string& arguments)
    {
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + scratch.Path("config") + " "
            + DOZERID_PATH + " --plugins " + PLUGINS_DIR + " " + arguments);
    }

    fixtures::ScratchFolder scratch;
};

// The test pattern's colours with an alpha ramp across: 0 in the first column, the top level
// in the last.
fixtures::Image Ramp(const Kind& kind)
{
    fixtures::Image image = fixtures::Pattern(kWidth, kHeight, kind.colors + 1, kind.depth, true);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Samples are interleaved pixel by pixel and row by row, and alpha is the band after
            // the colours. For RGB at x=1, y=0 the index is 1*4+3 = 7.
            const std::size_t alpha = (static_cast<std::size_t>(y) * kWidth + x) * image.bands + kind.colors;
            // Adding (kWidth-1)/2 = 31 rounds x*Max/63 to the nearest level. For a maximum of 255:
            // x=1 gives (255+31)/63 = 4, and x=63 gives exactly 255.
            image.samples[alpha] = static_cast<uint16_t>((x * image.Max() + (kWidth - 1) / 2) / (kWidth - 1));
        }
    }
    return image;
}

// The same colours without transparency.
fixtures::Image Opaque(const fixtures::Image& ramp, int colors)
{
    // The copy keeps size and depth; only the bands and the samples change.
    fixtures::Image image = ramp;
    image.bands = colors;
    image.samples.clear();
    // Steps one whole pixel (ramp.bands samples) at a time and keeps its first colors samples,
    // dropping the alpha.
    for (std::size_t i = 0; i < ramp.samples.size(); i += ramp.bands)
        image.samples.insert(image.samples.end(), ramp.samples.begin() + i, ramp.samples.begin() + i + colors);
    return image;
}

TEST_F(TransparencyTest, EffectsLeaveEveryPixelsAlphaAsItWas)
{
    for (const Kind& kind : kKinds) {
        const fixtures::Image ramp = Ramp(kind);
        // The same scratch paths are reused for every kind and overwritten each time.
        const std::string transparent = scratch.Path("ramp.png");
        const std::string opaque = scratch.Path("opaque.png");
        fixtures::WriteImage(transparent, ramp, kind.colors == 1);
        fixtures::WriteImage(opaque, Opaque(ramp, kind.colors), kind.colors == 1);
        for (const Effect& each : kEffects) {
            // A gray picture that the effect leaves alone would fail the last check, so it is not
            // run.
            if (kind.colors == 1 && !each.changesGray)
                continue;
            const std::string effect = each.arguments;
            SCOPED_TRACE(std::string(kind.name) + ": " + effect);
            // The transparent and the opaque picture go through the same effect, and their outputs
            // are compared below.
            const Outcome run = Dozerid("apply " + transparent + " -o " + scratch.Path("out.png") + " " + effect);
            ASSERT_EQ(run.status, 0) << run.output;
            const Outcome alone = Dozerid("apply " + opaque + " -o " + scratch.Path("alone.png") + " " + effect);
            ASSERT_EQ(alone.status, 0) << alone.output;
            const fixtures::Image result = fixtures::ReadImage(scratch.Path("out.png"));
            const fixtures::Image expected = fixtures::ReadImage(scratch.Path("alone.png"));
            // Depth must survive the effect; the band count is checked next against the opaque
            // result.
            ASSERT_EQ(result.depth, kind.depth);
            // An effect may turn a gray picture into a coloured one; the alpha stays last.
            ASSERT_EQ(result.bands, expected.bands + 1);
            const int colors = expected.bands;
            int alphaChanges = 0, colorChanges = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    // The expected alpha is read from the input ramp at its own band index, but
                    // the result's alpha sits after expected.bands colours, which may be 3 for a
                    // gray input.
                    const int alpha = ramp.At(x, y, kind.colors);
                    alphaChanges += result.At(x, y, colors) != alpha;
                    // Pixels with alpha 0 (the whole first column) are not compared, and colours
                    // may differ by 1 level for rounding.
                    for (int c = 0; c < colors && alpha > 0; ++c)
                        colorChanges += std::abs(result.At(x, y, c) - expected.At(x, y, c)) > 1;
                }
            }
            EXPECT_EQ(alphaChanges, 0) << "pixels whose alpha changed";
            EXPECT_EQ(colorChanges, 0) << "samples of shown pixels unlike the effect without transparency";
            // Proves the effect is not a no-op; otherwise both comparisons above would pass
            // trivially.
            EXPECT_NE(expected.samples, Opaque(ramp, kind.colors).samples) << "the effect changes the picture";
        }
    }
}

} // namespace
