/*
 * Builds the test pictures as fixtures::Image values, writes them as PNG files, and compares a
 * picture read back with the one expected. Level gives each sample a level from its position and
 * band. Picture scales those levels into interleaved samples, with an optional alpha ramp.
 * WritePictures sets each file's depth, resolution, profile and EXIF data, and ExpectSamePicture
 * compares two images pixel by pixel within a tolerance.
 */
#include "Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// The level of one sample, 0 to 1: a diagonal gradient under a bright square and a dark bar.
double Level(int x, int y, int band)
{
    // The bright square covers x 24 to 47 and y 16 to 47 and takes precedence over the bar and the
    // gradient; there band 0 is 0.9 and band 2 is 0.7.
    if (x >= kWidth / 4 && x < kWidth / 2 && y >= kHeight / 4 && y < 3 * kHeight / 4)
        return 0.9 - 0.1 * band;
    // A bar three pixels wide at x 64 to 66, to the right of the square, so the two never overlap.
    if (x >= 2 * kWidth / 3 && x < 2 * kWidth / 3 + 3)
        return 0.12 + 0.05 * band;
    // The gradient stays at most 0.98: at x 95, y 63, band 2 it is 0.6 + 0.3 + 0.08, so a scaled
    // sample never exceeds Max().
    return 0.6 * x / (kWidth - 1) + 0.3 * y / (kHeight - 1) + 0.04 * band;
}

fixtures::Image Picture(int colors, int depth, bool alpha, double ppi)
{
    fixtures::Image image;
    image.width = kWidth;
    image.height = kHeight;
    image.bands = colors + (alpha ? 1 : 0);
    image.depth = depth;
    image.ppi = ppi;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Samples are stored pixel by pixel in row order, colour bands first and then alpha,
            // matching bands = colors + alpha.
            for (int band = 0; band < colors; ++band)
                image.samples.push_back(static_cast<uint16_t>(std::lround(Level(x, y, band) * image.Max())));
            // Opaque on the right, half transparent in the middle, clear at the left edge.
            if (alpha)
                image.samples.push_back(
                    static_cast<uint16_t>(x < 4 ? 0 : x < kWidth / 2 ? image.Max() / 2 : image.Max()));
        }
    }
    return image;
}

} // namespace

void WritePictures(const std::filesystem::path& folder)
{
    fixtures::Image rgb16 = Picture(3, 16, false, 300);
    rgb16.icc = fixtures::MakeProfile(false, "ColorMatch RGB");
    fixtures::WriteImage((folder / "rgb16.png").string(), rgb16, false);
    fixtures::WriteImage((folder / "gray16.png").string(), Picture(1, 16, false, 240), true);
    fixtures::Image camera8 = Picture(3, 8, false, 72);
    camera8.icc = fixtures::MakeProfile(false, "sRGB IEC61966-2.1");
    camera8.exif = fixtures::CameraExif();
    fixtures::WriteImage((folder / "camera8.png").string(), camera8, false);
    fixtures::WriteImage((folder / "alpha8.png").string(), Picture(3, 8, true, 72), false);
}

void ExpectSamePicture(const fixtures::Image& expected, const fixtures::Image& actual, int tolerance)
{
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    ASSERT_EQ(actual.depth, expected.depth);
    // Two or four bands are read as gray or RGB with alpha, so the last band holds opacity; a
    // picture without alpha counts as opaque at Max().
    const bool expectedAlpha = expected.bands == 2 || expected.bands == 4;
    const bool actualAlpha = actual.bands == 2 || actual.bands == 4;
    const int colors = expected.bands - (expectedAlpha ? 1 : 0);
    ASSERT_EQ(actual.bands - (actualAlpha ? 1 : 0), colors);
    int worst = 0;
    int differing = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const int expectedOpacity = expectedAlpha ? expected.At(x, y, colors) : expected.Max();
            const int actualOpacity = actualAlpha ? actual.At(x, y, colors) : actual.Max();
            // A pixel's difference is the largest among its opacity and colour differences; the
            // colour loop is skipped only when both opacities are 0.
            int difference = std::abs(expectedOpacity - actualOpacity);
            // A clear pixel has no colour to compare.
            for (int band = 0; band < colors && (expectedOpacity > 0 || actualOpacity > 0); ++band)
                difference = std::max(difference, std::abs(expected.At(x, y, band) - actual.At(x, y, band)));
            worst = std::max(worst, difference);
            // differing only feeds the failure message; the test passes or fails on worst alone.
            differing += difference > tolerance ? 1 : 0;
        }
    }
    EXPECT_LE(worst, tolerance) << differing << " pixels differ by more than " << tolerance << " levels";
}
