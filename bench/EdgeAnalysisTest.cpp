// The edge measurement checked against edges whose figures follow from a formula: a
// Gaussian blur (MTF exp(-2 pi^2 sigma^2 f^2), 10-90 % rise 2.563 sigma, no overshoot), the
// same seen through square pixels, and an unsharp mask on it, whose overshoot, halo and
// modulation are worked out here from the profile itself on a fine grid.
#include "EdgeAnalysis.h"
#include "SlantedEdge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace {

using std::numbers::pi;

// The first frequency, from 0 upwards, where transfer falls to one half (by bisection on the
// first step that passes it).
template <class Transfer> double HalfModulationFrequency(Transfer transfer)
{
    double low = 0;
    while (transfer(low + 0.001) >= 0.5)
        low += 0.001;
    double high = low + 0.001;
    for (int i = 0; i < 50; ++i) {
        const double middle = (low + high) / 2;
        (transfer(middle) >= 0.5 ? low : high) = middle;
    }
    return low;
}

double GaussianTransfer(double sigma, double f)
{
    return std::exp(-2 * pi * pi * sigma * sigma * f * f);
}

double Sinc(double x)
{
    return x == 0 ? 1 : std::sin(x) / x;
}

struct GaussianCase {
    double sigma;
    double angle;
    bool darkOnRight;
};

void PrintTo(const GaussianCase& c, std::ostream* out)
{
    *out << "sigma " << c.sigma << ", " << c.angle << " degrees" << (c.darkOnRight ? ", dark on the right" : "");
}

class GaussianEdgeTest : public ::testing::TestWithParam<GaussianCase> {};

TEST_P(GaussianEdgeTest, PointSampledBlurGivesTheGaussianFigures)
{
    const auto [sigma, angle, darkOnRight] = GetParam();
    SlantedEdge edge;
    edge.angle = angle;
    if (darkOnRight)
        std::swap(edge.dark, edge.light);
    const Plane plane = RenderSlantedEdge(edge, [&](double d) { return GaussianEdge(d, sigma); }, Aperture::Point);
    const EdgeFigures figures = AnalyseEdge(plane);

    EXPECT_NEAR(figures.mtf50, std::sqrt(std::log(2.0) / 2) / (pi * sigma), 0.02 * figures.mtf50);
    EXPECT_NEAR(figures.rise, 2 * 1.2815516 * sigma, 0.02 * figures.rise);
    EXPECT_LT(figures.overshootLight, 0.001);
    EXPECT_LT(figures.overshootDark, 0.001);
    EXPECT_EQ(figures.haloLight, 0);
    EXPECT_EQ(figures.reachLight, 0);
    EXPECT_EQ(figures.haloDark, 0);
}

INSTANTIATE_TEST_SUITE_P(Blurs, GaussianEdgeTest,
    ::testing::Values(GaussianCase {0.5, 5, false}, GaussianCase {0.8, 5, false}, GaussianCase {1.0, 5, true},
        GaussianCase {1.5, -4, false}, GaussianCase {2.0, 8, true}, GaussianCase {3.0, 5, false}));

TEST(EdgeAnalysisTest, SquarePixelsMultiplyTheModulationByTheirProjectedAperture)
{
    // A unit square seen along a normal at angle a from the horizontal is a box of width
    // cos a convolved with one of width sin a.
    for (const double sigma : {0.5, 0.7, 1.0}) {
        SCOPED_TRACE(sigma);
        const SlantedEdge edge;
        const double a = edge.angle * pi / 180;
        const Plane plane
            = RenderSlantedEdge(edge, [&](double d) { return GaussianEdge(d, sigma); }, Aperture::Pixel);
        const double expected = HalfModulationFrequency([&](double f) {
            return GaussianTransfer(sigma, f) * Sinc(pi * f * std::cos(a)) * Sinc(pi * f * std::sin(a));
        });
        EXPECT_NEAR(AnalyseEdge(plane).mtf50, expected, 0.02 * expected);
    }
}

TEST(EdgeAnalysisTest, EightBitLevelsKeepTheFiguresWithinTwoPercent)
{
    const double sigma = 1.0;
    Plane plane = RenderSlantedEdge({}, [&](double d) { return GaussianEdge(d, sigma); }, Aperture::Point);
    for (double& value : plane.values)
        value = std::round(value * 255) / 255;
    const EdgeFigures figures = AnalyseEdge(plane);
    EXPECT_NEAR(figures.mtf50, std::sqrt(std::log(2.0) / 2) / (pi * sigma), 0.02 * figures.mtf50);
    EXPECT_NEAR(figures.rise, 2.563 * sigma, 0.02 * figures.rise);
}

struct SharpenedCase {
    double sigma; // of the edge's blur
    double radius; // of the unsharp mask's blur
    double amount; // 1 for 100 %
};

void PrintTo(const SharpenedCase& c, std::ostream* out)
{
    *out << "edge " << c.sigma << ", radius " << c.radius << ", amount " << c.amount * 100 << " %";
}

class SharpenedEdgeTest : public ::testing::TestWithParam<SharpenedCase> {};

TEST_P(SharpenedEdgeTest, UnsharpMaskGivesTheOvershootHaloAndModulationOfItsProfile)
{
    const auto [sigma, radius, amount] = GetParam();
    const double wider = std::sqrt(sigma * sigma + radius * radius);
    const auto profile = [&](double d) {
        return GaussianEdge(d, sigma) + amount * (GaussianEdge(d, sigma) - GaussianEdge(d, wider));
    };
    // The profile is odd about the edge, so both sides have the same overshoot and halo.
    double overshoot = 0;
    double haloStart = 0;
    double haloEnd = 0;
    for (double d = 0; d < 40; d += 0.0005) {
        const double beyond = profile(d) - 1;
        overshoot = std::max(overshoot, beyond);
        if (beyond > kHaloThreshold) {
            if (haloStart == 0)
                haloStart = d;
            haloEnd = d;
        }
    }
    const double mtf50 = HalfModulationFrequency([&](double f) {
        return GaussianTransfer(sigma, f) * (1 + amount * (1 - GaussianTransfer(radius, f)));
    });

    const EdgeFigures figures = AnalyseEdge(RenderSlantedEdge({}, profile, Aperture::Point));
    EXPECT_NEAR(figures.overshootLight, overshoot, 0.001);
    EXPECT_NEAR(figures.overshootDark, overshoot, 0.001);
    EXPECT_NEAR(figures.haloLight, haloEnd - haloStart, 0.1);
    EXPECT_NEAR(figures.haloDark, haloEnd - haloStart, 0.1);
    EXPECT_NEAR(figures.reachLight, haloEnd, 0.1) << "the odd profile crosses its middle level at the edge";
    EXPECT_NEAR(figures.reachDark, haloEnd, 0.1);
    EXPECT_NEAR(figures.mtf50, mtf50, 0.02 * mtf50);
}

INSTANTIATE_TEST_SUITE_P(Masks, SharpenedEdgeTest,
    ::testing::Values(SharpenedCase {0.8, 0.5, 1.5}, SharpenedCase {0.8, 1.0, 1.0}, SharpenedCase {1.2, 1.6, 1.2},
        SharpenedCase {0.7, 3.0, 0.8}));

TEST(EdgeAnalysisTest, PlaneWithoutEdgeIsRefused)
{
    const Plane flat {64, 64, std::vector<double>(64 * 64, 0.5)};
    EXPECT_THROW(MeasureEdgeSpread(flat, 0, 64), std::runtime_error);
}

} // namespace
