/*
 * Converts lengths between points and the host's ruler units through a units-per-inch table.
 * Pixels scale by the resolution instead, points pass unchanged, and a unit missing from the table
 * gives no value.
 */
#include "dialog/RulerUnits.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr double kPointsPerInch = 72;

struct UnitFacts {
    int units;
    double perInch; // ruler units per inch; pixels go through the resolution instead
    const char* symbol;
};

// Unknown and percent share the inch factor and symbol, so both convert and show as inches.
constexpr UnitFacts kUnits[] = {
    {kRulerPixels, 0, "px"},
    {kRulerUnknown, 1, "in"},
    {kRulerInches, 1, "in"},
    {kRulerPercent, 1, "in"},
    {kRulerCentimetres, 2.54, "cm"},
    {kRulerMillimetres, 25.4, "mm"},
    {kRulerPoints, kPointsPerInch, "pt"},
    {kRulerPicas, 6, "pc"},
};

const UnitFacts* FactsOf(int units)
{
    const auto* found = std::find_if(std::begin(kUnits), std::end(kUnits),
        [units](const UnitFacts& facts) { return facts.units == units; });
    return found != std::end(kUnits) ? found : nullptr;
}

std::optional<double> UnitsPerInch(int units)
{
    const UnitFacts* facts = FactsOf(units);
    // The pixel row's factor of 0 is never handed out; the callers convert pixels through the
    // resolution.
    if (facts == nullptr || units == kRulerPixels)
        return std::nullopt;
    return facts->perInch;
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
    // For example, 36 points in centimetres: 36 / 72 * 2.54 = 1.27.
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
    // For example, 6 picas: 72 * 6 / 6 = 72 points.
    return kPointsPerInch * value / *perInch;
}

const char* RulerUnitSymbol(int units)
{
    const UnitFacts* facts = FactsOf(units);
    return facts != nullptr ? facts->symbol : "";
}
