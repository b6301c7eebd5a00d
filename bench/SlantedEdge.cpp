/*
 * Renders the synthetic slanted-edge chart and sets it inside a scene. RenderSlantedEdge turns
 * each sample point into its signed distance from an edge through the picture's centre. It maps
 * the profile's 0 to 1 level between the dark and light levels. With Aperture::Pixel it averages
 * an 8 × 8 grid inside each pixel's square, and otherwise it takes one sample at the pixel centre.
 * PlaceInScene stacks scene rows, the chart and scene rows again into one picture.
 */
#include "SlantedEdge.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Points per side of the grid that averages the profile over a pixel's square.
constexpr int kAperturePoints = 8;

} // namespace

double GaussianEdge(double distance, double sigma)
{
    // Half of erfc(-d/(σ√2)) is the Gaussian's cumulative distribution: 0.5 on the edge and about
    // 0.84 at d = σ.
    return 0.5 * std::erfc(-distance / (sigma * std::numbers::sqrt2));
}

Plane RenderSlantedEdge(const SlantedEdge& edge, const EdgeProfile& profile, Aperture aperture)
{
    const double radians = edge.angle * std::numbers::pi / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const double centreX = edge.width / 2.0;
    const double centreY = edge.height / 2.0;
    const auto level = [&](double x, double y) {
        // Rotating the offset from the centre gives the signed distance. Below the centre the line
        // passes at dx = dy·tan(angle) > 0, so it leans right downward; points right of it are
        // positive, on the light side.
        return profile((x - centreX) * cosine - (y - centreY) * sine);
    };
    // With one point the only sample offset is (0 + 0.5) / 1, the pixel centre.
    const int points = aperture == Aperture::Pixel ? kAperturePoints : 1;

    Plane plane {edge.width, edge.height, {}};
    plane.values.reserve(static_cast<std::size_t>(edge.width) * edge.height);
    for (int y = 0; y < edge.height; ++y) {
        for (int x = 0; x < edge.width; ++x) {
            double sum = 0;
            for (int j = 0; j < points; ++j) {
                for (int i = 0; i < points; ++i)
                    sum += level(x + (i + 0.5) / points, y + (j + 0.5) / points);
            }
            // The mean level scales between dark and light; a mean of 0.5 with the defaults gives
            // 0.5.
            plane.values.push_back(edge.dark + (edge.light - edge.dark) * sum / (points * points));
        }
    }
    return plane;
}

Plane PlaceInScene(const Plane& chart, const Plane& scene)
{
    const int height = 3 * chart.height;
    if (scene.width < chart.width || scene.height < height)
        throw std::runtime_error("the scene is smaller than three times the chart's height");
    // These offsets centre the cut in the scene: a 600 × 1200 scene and a 480 × 320 chart give
    // left 60 and top (1200 − 960) / 2 = 120.
    const int left = (scene.width - chart.width) / 2;
    const int top = (scene.height - height) / 2;
    Plane picture {chart.width, height, {}};
    picture.values.reserve(static_cast<std::size_t>(chart.width) * height);
    for (int y = 0; y < height; ++y) {
        // The middle third comes from the chart, shifted up by its height; the scene's rows behind
        // it are not used.
        const bool inChart = y >= chart.height && y < 2 * chart.height;
        for (int x = 0; x < chart.width; ++x)
            picture.values.push_back(inChart ? chart.At(x, y - chart.height) : scene.At(left + x, top + y));
    }
    return picture;
}
