// Palette effects on real photographs (Debian's mate-backgrounds). The automatic ones with a
// neutral grey scale laid into each as a photographer lays a grey card into the scene: the
// greys must come out neutral, and middle grey must land near where the straight stretch of
// the photograph's tonal range puts it (its darkest percent to the shadow level, its lightest
// to the highlight level), not tens of levels away. The brightening ones on a photograph whose
// top levels are full of colour: they may clip at most half a percent more of its pixels.
#include "Fixtures.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

const char* const kPhotographs = "/usr/share/backgrounds/mate/nature";

constexpr int kStep = 4; // every fourth pixel of the photograph, for speed
constexpr int kPatch = 24; // pixels on a side of each grey patch
constexpr std::array<int, 7> kGreys = {32, 64, 96, 128, 160, 192, 224};
constexpr int kMiddleGrey = 3; // the patch of level 128

struct Effect {
    const char* set;
    const char* effect;
    double shadow, highlight; // the levels the darkest and lightest percent go to
};

const Effect kEffects[] = {
    {"Auto Tone", "Auto Tone", 8, 247},
    {"Auto Color Balance", "Balance", 8, 247},
    {"Auto Color Balance", "Balance Gentle", 14, 241},
};

// How far middle grey may lie from the straight stretch: the curve is smooth where the
// stretch has corners, and the darkest and lightest percent are read in one channel each.
constexpr double kMiddleTolerance = 16;

// The level below which percent of the samples of one channel lie.
int Percentile(const fixtures::Image& picture, int band, int percent)
{
    std::array<std::size_t, 256> histogram {};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            ++histogram[picture.At(x, y, band)];
    }
    const std::size_t share = static_cast<std::size_t>(picture.width) * picture.height * percent / 100;
    std::size_t running = 0;
    for (int level = 0; level < 256; ++level) {
        running += histogram[level];
        if (running >= share)
            return level;
    }
    return 255;
}

// Where the straight stretch puts middle grey: the darkest channel's 1 % level to the
// shadow, the lightest channel's 99 % level to the highlight, 0 and 255 fixed.
double StretchedMiddleGrey(const fixtures::Image& picture, const Effect& effect)
{
    int darkest = 255;
    int lightest = 0;
    for (int band = 0; band < 3; ++band) {
        darkest = std::min(darkest, Percentile(picture, band, 1));
        lightest = std::max(lightest, Percentile(picture, band, 99));
    }
    const double shadow = darkest > 0 ? effect.shadow : 0;
    const double highlight = lightest < 255 ? effect.highlight : 255;
    if (128 <= darkest)
        return 128 * shadow / darkest;
    if (128 >= lightest)
        return highlight + (128 - lightest) * (255 - highlight) / (255 - lightest);
    return shadow + (128 - darkest) * (highlight - shadow) / (lightest - darkest);
}

class PhotographsTest : public ::testing::Test {
protected:
    // The photograph reduced (every fourth pixel), as an sRGB picture.
    static fixtures::Image Reduced(const std::filesystem::path& photograph)
    {
        const fixtures::Image full = fixtures::ReadImage(photograph.string());
        fixtures::Image picture;
        picture.width = full.width / kStep;
        picture.height = full.height / kStep;
        picture.bands = 3;
        picture.depth = 8;
        picture.ppi = 72;
        picture.icc = fixtures::MakeProfile(false, "sRGB IEC61966-2.1");
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                for (int band = 0; band < 3; ++band)
                    picture.samples.push_back(full.At(x * kStep, y * kStep, full.bands == 1 ? 0 : band));
            }
        }
        return picture;
    }

    // The photograph reduced, with the grey scale along its bottom left.
    static fixtures::Image WithGreyScale(const std::filesystem::path& photograph)
    {
        fixtures::Image picture = Reduced(photograph);
        for (std::size_t patch = 0; patch < kGreys.size(); ++patch) {
            for (int y = 0; y < kPatch; ++y) {
                for (int x = 0; x < kPatch; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(PatchTop(picture) + y) * picture.width
                                               + PatchLeft(patch) + x)
                        * 3;
                    std::fill_n(picture.samples.begin() + static_cast<std::ptrdiff_t>(at), 3, kGreys[patch]);
                }
            }
        }
        return picture;
    }

    static int PatchTop(const fixtures::Image& picture) { return picture.height - kPatch - 8; }
    static int PatchLeft(std::size_t patch) { return 8 + static_cast<int>(patch) * kPatch; }

    // The mean red, green and blue of a patch's inner pixels.
    static std::array<double, 3> PatchColour(const fixtures::Image& picture, std::size_t patch)
    {
        std::array<double, 3> sum {};
        int count = 0;
        for (int y = 4; y < kPatch - 4; ++y) {
            for (int x = 4; x < kPatch - 4; ++x) {
                for (int band = 0; band < 3; ++band)
                    sum[band] += picture.At(PatchLeft(patch) + x, PatchTop(picture) + y, band);
                ++count;
            }
        }
        for (double& channel : sum)
            channel /= count;
        return sum;
    }

    CommandOutcome Apply(const std::string& input, const std::string& output, const char* set, const char* effect)
    {
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + scratch.Path("config") + " "
            + DOZERID_PATH + " --plugins " + PLUGINS_DIR + " apply " + input + " -o " + output
            + " --module \"Vireo Palette 2\" --set \"" + set + "\" --effect \"" + effect + "\"");
    }

    // The share of pixels with a channel at 0 or 255.
    static double ClippedShare(const fixtures::Image& picture)
    {
        std::size_t clipped = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                bool any = false;
                for (int band = 0; band < 3; ++band)
                    any = any || picture.At(x, y, band) == 0 || picture.At(x, y, band) == 255;
                clipped += any ? 1 : 0;
            }
        }
        return static_cast<double>(clipped) / (static_cast<double>(picture.width) * picture.height);
    }

    fixtures::ScratchFolder scratch;
};

TEST_F(PhotographsTest, AutomaticEffectsKeepNeutralGreysNeutral)
{
    std::vector<std::filesystem::path> photographs;
    for (const auto& entry : std::filesystem::directory_iterator(kPhotographs)) {
        if (entry.path().extension() == ".jpg")
            photographs.push_back(entry.path());
    }
    std::sort(photographs.begin(), photographs.end());
    ASSERT_GE(photographs.size(), 10u) << "mate-backgrounds is installed by scripts/setup.sh";

    for (const std::filesystem::path& photograph : photographs) {
        const fixtures::Image picture = WithGreyScale(photograph);
        const std::string input = scratch.Path(photograph.stem().string() + ".png");
        fixtures::WriteImage(input, picture, false);
        for (const Effect& effect : kEffects) {
            SCOPED_TRACE(photograph.stem().string() + ": " + effect.effect);
            const std::string output = scratch.Path("result.png");
            const CommandOutcome run = Apply(input, output, effect.set, effect.effect);
            ASSERT_EQ(run.status, 0) << run.output;
            const fixtures::Image result = fixtures::ReadImage(output);
            for (std::size_t patch = 0; patch < kGreys.size(); ++patch) {
                const std::array<double, 3> colour = PatchColour(result, patch);
                const auto [least, most] = std::minmax_element(colour.begin(), colour.end());
                EXPECT_LE(*most - *least, 2.0) << "grey " << kGreys[patch] << " became " << colour[0] << " / "
                                               << colour[1] << " / " << colour[2];
            }
            const std::array<double, 3> middle = PatchColour(result, kMiddleGrey);
            const double level = (middle[0] + middle[1] + middle[2]) / 3;
            EXPECT_NEAR(level, StretchedMiddleGrey(picture, effect), kMiddleTolerance) << "middle grey";
        }
    }
}

TEST_F(PhotographsTest, BrighteningClipsAtMostHalfAPercentMore)
{
    // Yellow petals fill the top levels of red: a contrast curve that flattens towards white,
    // after a brightening, took the level 254 to 255 on 8.6 % of the pixels.
    const fixtures::Image picture = Reduced(std::filesystem::path(kPhotographs) / "YellowFlower.jpg");
    const std::string input = scratch.Path("YellowFlower.png");
    fixtures::WriteImage(input, picture, false);
    const double before = ClippedShare(picture);
    for (const char* effect : {"Brighter", "Darker", "More Contrast", "Brighter And Crisper"}) {
        SCOPED_TRACE(effect);
        const std::string output = scratch.Path("result.png");
        const CommandOutcome run = Apply(input, output, "Brightness And Contrast", effect);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_LE((ClippedShare(fixtures::ReadImage(output)) - before) * 100, 0.5) << "points more clipped";
    }
}

} // namespace
