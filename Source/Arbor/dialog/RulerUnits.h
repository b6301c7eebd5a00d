// Lengths in the host's ruler units (GetUnitsType): 1 pixels, 2 inches, 3 percent (shown
// as inches), 4 centimetres, 5 millimetres, 6 points, 7 picas; 0, a unit the engine does
// not know by name, is shown as inches too. Lengths are held in points (1/72 inch).
#pragma once

#include <optional>

enum RulerUnit : int {
    kRulerUnknown = 0,
    kRulerPixels = 1,
    kRulerInches = 2,
    kRulerPercent = 3,
    kRulerCentimetres = 4,
    kRulerMillimetres = 5,
    kRulerPoints = 6,
    kRulerPicas = 7,
};

// A length in points as the ruler shows it (pixels at resolution); none for other units.
std::optional<double> PointsToRulerUnits(double points, int units, double resolution);
// A value in the ruler's units as points; none for other units.
std::optional<double> RulerUnitsToPoints(double value, int units, double resolution);
// The short name shown beside a length in the ruler's units ("px", "in", "cm", ...); empty
// for other units.
const char* RulerUnitSymbol(int units);
