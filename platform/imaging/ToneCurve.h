// A tone curve through points on the 0..255 scale: the monotone cubic through them (each
// piece a cubic Hermite whose end slopes never make it rise or fall beyond its two points;
// a point's slope follows the chord between its neighbours, so a short piece beside it, as
// between a point one level from an end and that end, hardly bends the rest of the curve),
// level outside the first and last point and clipped to 0..255. Two points give the straight
// line through them. Unlike a natural spline it cannot swing out between close points, which
// would throw whole tonal ranges to black or white.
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
    struct PieceSlopes {
        double start;
        double end;
    };
    std::vector<CurvePoint> points; // by input
    std::vector<PieceSlopes> slopes; // each piece's slopes at its two points
};

} // namespace platform
