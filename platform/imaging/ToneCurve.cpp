#include "ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace platform {
namespace {

// The slope at an end point: the three-point estimate, kept to the sign of the end piece
// and to three times its slope, so the end piece stays monotone.
double EndSlope(double h0, double h1, double d0, double d1)
{
    const double slope = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
    if (slope * d0 <= 0)
        return 0;
    if (d0 * d1 < 0 && std::abs(slope) > 3 * std::abs(d0))
        return 3 * d0;
    return slope;
}

} // namespace

ToneCurve::ToneCurve(std::vector<CurvePoint> pointList)
    : points(std::move(pointList))
{
    if (points.size() < 2)
        throw std::invalid_argument("a curve needs at least two points");
    std::sort(points.begin(), points.end(),
        [](const CurvePoint& a, const CurvePoint& b) { return a.input < b.input; });
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!(points[i].input > points[i - 1].input))
            throw std::invalid_argument("two points of a curve have the same input");
    }

    // Piece widths h and slopes d. At an inner point the slope of the chord between its two
    // neighbours, so that a short piece beside a long one (a point one level from a fixed end)
    // barely tilts the long one; kept within three times each piece's slope, so that neither
    // piece rises or falls beyond its points, and 0 where the curve turns (Fritsch and Carlson).
    const std::size_t n = points.size();
    std::vector<double> h(n - 1);
    std::vector<double> d(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = points[i + 1].input - points[i].input;
        d[i] = (points[i + 1].output - points[i].output) / h[i];
    }
    slopes.assign(n, d[0]);
    if (n == 2)
        return;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (d[i - 1] * d[i] <= 0) {
            slopes[i] = 0;
            continue;
        }
        const double chord = (h[i - 1] * d[i - 1] + h[i] * d[i]) / (h[i - 1] + h[i]);
        const double limit = 3 * std::min(std::abs(d[i - 1]), std::abs(d[i]));
        slopes[i] = std::clamp(chord, -limit, limit);
    }
    slopes[0] = EndSlope(h[0], h[1], d[0], d[1]);
    slopes[n - 1] = EndSlope(h[n - 2], h[n - 3], d[n - 2], d[n - 3]);
}

double ToneCurve::operator()(double input) const
{
    if (input <= points.front().input)
        return std::clamp(points.front().output, 0.0, 255.0);
    if (input >= points.back().input)
        return std::clamp(points.back().output, 0.0, 255.0);
    const auto next = std::upper_bound(points.begin(), points.end(), input,
        [](double value, const CurvePoint& point) { return value < point.input; });
    const std::size_t i = static_cast<std::size_t>(next - points.begin()) - 1;
    const CurvePoint& a = points[i];
    const CurvePoint& b = points[i + 1];
    const double h = b.input - a.input;
    const double t = (input - a.input) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double value = (2 * t3 - 3 * t2 + 1) * a.output + (t3 - 2 * t2 + t) * h * slopes[i]
        + (3 * t2 - 2 * t3) * b.output + (t3 - t2) * h * slopes[i + 1];
    return std::clamp(value, 0.0, 255.0);
}

} // namespace platform
