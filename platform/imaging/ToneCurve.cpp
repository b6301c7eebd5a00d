#include "ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace platform {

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

    // Piece widths h and slopes d. A point's slope is that of the chord between its two
    // neighbours, so a short piece beside a long one (a point one level from a fixed end)
    // hardly tilts the long one, and 0 where the curve turns; the first and last points take
    // their piece's slope. Each piece keeps its end slopes within three times its own slope,
    // so that it never rises or falls beyond its points (Fritsch and Carlson): where two
    // neighbouring pieces differ more than that, the curve bends at their point.
    const std::size_t n = points.size();
    std::vector<double> h(n - 1);
    std::vector<double> d(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = points[i + 1].input - points[i].input;
        d[i] = (points[i + 1].output - points[i].output) / h[i];
    }
    std::vector<double> chords(n);
    chords.front() = d.front();
    chords.back() = d.back();
    for (std::size_t i = 1; i + 1 < n; ++i)
        chords[i] = d[i - 1] * d[i] <= 0 ? 0 : (h[i - 1] * d[i - 1] + h[i] * d[i]) / (h[i - 1] + h[i]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double limit = 3 * std::abs(d[i]);
        slopes.push_back({std::clamp(chords[i], -limit, limit), std::clamp(chords[i + 1], -limit, limit)});
    }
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
    const double value = (2 * t3 - 3 * t2 + 1) * a.output + (t3 - 2 * t2 + t) * h * slopes[i].start
        + (3 * t2 - 2 * t3) * b.output + (t3 - t2) * h * slopes[i].end;
    return std::clamp(value, 0.0, 255.0);
}

} // namespace platform
