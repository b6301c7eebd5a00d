/*
 * Converts lengths between points and a ruler's units. Pixels go through the resolution in pixels
 * per inch, points pass through unchanged, and every other unit goes through inches by its count
 * per inch. A unit outside the table gives no value. For example, 36 points in centimetres is 36 /
 * 72 × 2.54 = 1.27.
 */
#include "RulerUnits.h"

namespace {

constexpr double kPointsPerInch = 72;

// Ruler units per inch; pixels go through the resolution and are not listed.
std::optional<double> UnitsPerInch(int units)
{
    switch (units) {
    case kRulerUnknown:
    case kRulerInches:
    // Percent and an unknown unit convert as inches, so a value in either is a count of inches.
    case kRulerPercent: return 1;
    case kRulerCentimetres: return 2.54;
    case kRulerMillimetres: return 25.4;
    case kRulerPoints: return kPointsPerInch;
    case kRulerPicas: return 6;
    // Any other code, pixels included, has no count per inch here, and the callers handle pixels
    // before they get here.
    default: return std::nullopt;
    }
}

} // namespace

std::optional<double> PointsToRulerUnits(double points, int units, double resolution)
{
    if (units == kRulerPixels)
        return points * resolution / kPointsPerInch;
    if (units == kRulerPoints)
        return points; // exactly, without going through inches
    const std::optional<double> perInch = UnitsPerInch(units);
    if (!perInch)
        return std::nullopt;
    return points / kPointsPerInch * *perInch;
}

std::optional<double> RulerUnitsToPoints(double value, int units, double resolution)
{
    if (units == kRulerPixels)
        return value / resolution * kPointsPerInch;
    if (units == kRulerPoints)
        return value;
    const std::optional<double> perInch = UnitsPerInch(units);
    if (!perInch)
        return std::nullopt;
    // Multiplying before dividing mirrors the other direction: 2.54 centimetres is 72 × 2.54 /
    // 2.54 = 72 points.
    return kPointsPerInch * value / *perInch;
}
