#include "ToneCurve.h"

#include <algorithm>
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

    // The tridiagonal system of the natural spline's second derivatives, solved forwards
    // and back (Thomas algorithm); M[0] = M[n - 1] = 0.
    const std::size_t n = points.size();
    secondDerivatives.assign(n, 0.0);
    std::vector<double> upper(n, 0.0);
    std::vector<double> right(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = points[i].input - points[i - 1].input;
        const double h1 = points[i + 1].input - points[i].input;
        const double slope0 = (points[i].output - points[i - 1].output) / h0;
        const double slope1 = (points[i + 1].output - points[i].output) / h1;
        const double diagonal = 2.0 * (h0 + h1) - h0 * upper[i - 1];
        upper[i] = h1 / diagonal;
        right[i] = (6.0 * (slope1 - slope0) - h0 * right[i - 1]) / diagonal;
    }
    for (std::size_t i = n - 2; i >= 1; --i)
        secondDerivatives[i] = right[i] - upper[i] * secondDerivatives[i + 1];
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
    const double u = 1.0 - t;
    const double value = u * a.output + t * b.output
        + h * h / 6.0 * ((u * u * u - u) * secondDerivatives[i] + (t * t * t - t) * secondDerivatives[i + 1]);
    return std::clamp(value, 0.0, 255.0);
}

} // namespace platform
