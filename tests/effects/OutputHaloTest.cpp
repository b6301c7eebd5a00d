// Output sharpening keeps its halo the same size on paper at any resolution: the halo of an
// edge, in pixels, grows in proportion to the resolution, also past the resolutions an
// effect's values are given at and past the ends of Continuous Tone's open bands.
#include "Fixtures.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 8;

// A vertical edge between the levels 25 % and 75 %, blurred 0.7 pixel and averaged over each
// pixel's width, 16 bits, at ppi.
fixtures::Image Edge(double ppi)
{
    fixtures::Image picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.bands = 3;
    picture.depth = 16;
    picture.ppi = ppi;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double level = 0;
            for (int i = 0; i < 8; ++i) {
                const double distance = x + (i + 0.5) / 8 - kWidth / 2.0;
                level += 0.5 * std::erfc(-distance / (0.7 * std::sqrt(2.0))) / 8;
            }
            const auto sample = static_cast<uint16_t>(std::lround((0.25 + 0.5 * level) * 65535));
            picture.samples.insert(picture.samples.end(), 3, sample);
        }
    }
    return picture;
}

// Pixels beside the edge that lie more than 1 % of the step beyond their side's level, on the
// light side (the middle row's profile).
int HaloPixels(const fixtures::Image& picture)
{
    const int y = kHeight / 2;
    const double dark = picture.At(0, y, 0);
    const double light = picture.At(kWidth - 1, y, 0);
    int pixels = 0;
    for (int x = kWidth / 2; x < kWidth; ++x) {
        if ((picture.At(x, y, 0) - light) / (light - dark) > 0.01)
            ++pixels;
    }
    return pixels;
}

class OutputHaloTest : public ::testing::Test {
protected:
    int HaloAt(double ppi, const char* set, const char* effect)
    {
        const std::string input = scratch.Path("edge.png");
        const std::string output = scratch.Path("sharpened.png");
        fixtures::WriteImage(input, Edge(ppi), false);
        const CommandOutcome run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="
            + scratch.Path("config") + " " + DOZERID_PATH + " --plugins " + PLUGINS_DIR + " apply " + input
            + " -o " + output + " --module \"Vireo Final Sharpener 2\" --set \"" + set + "\" --effect \"" + effect
            + "\"");
        EXPECT_EQ(run.status, 0) << run.output;
        return HaloPixels(fixtures::ReadImage(output));
    }

    fixtures::ScratchFolder scratch;
};

TEST_F(OutputHaloTest, TheHaloFollowsTheResolutionEverywhere)
{
    struct Case {
        const char* set;
        const char* effect;
        double ppi; // the halo at twice this resolution is about twice as wide in pixels
    };
    const Case cases[] = {
        {"Inkjet Output", "Glossy Paper", 1200}, // past the last resolution of the old curve
        {"Halftone Output", "Newsprint", 1200},
        {"Continuous Tone Output", "Matte Print", 600}, // the open band over 480 ppi
        {"Continuous Tone Output", "Glossy Print", 100}, // the open band up to 210 ppi
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " / " + c.effect + " at " + std::to_string(c.ppi) + " ppi");
        const int once = HaloAt(c.ppi, c.set, c.effect);
        const int twice = HaloAt(2 * c.ppi, c.set, c.effect);
        ASSERT_GT(once, 0);
        // Whole pixels are counted, so a halo of 1.5 pixels may count 1 or 2.
        EXPECT_GE(twice, 1.5 * once) << once << " and " << twice << " pixels";
        EXPECT_LE(twice, 2.5 * once + 1) << once << " and " << twice << " pixels";
    }
}

} // namespace
