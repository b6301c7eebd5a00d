// A tone curve through points on the 0..255 scale: the natural cubic spline through them
// (second derivative 0 at the end points), level outside the first and last point and
// clipped to 0..255. Two points give the straight line through them.
#pragma once

#include <vector>

namespace platform {

struct CurvePoint {
    double input;
    double output;
};

class ToneCurve {
public:
    // At least two points with different inputs, in any order. Throws std::invalid_argument
    // for fewer points or two points at one input.
    explicit ToneCurve(std::vector<CurvePoint> points);

    double operator()(double input) const;

private:
    std::vector<CurvePoint> points; // by input
    std::vector<double> secondDerivatives;
};

} // namespace platform
