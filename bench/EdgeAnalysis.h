// Sharpness figures of a straight, slightly slanted edge in a picture: the edge spread
// function super-sampled by projecting every pixel onto the edge's normal, its modulation
// transfer function, MTF50, the 10-90 % rise distance, the overshoot on each side and the
// width of each side's halo.
#pragma once

#include <vector>

// One value per pixel (the mean of the colour channels), row by row.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<double> values;

    double At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// The profile across the edge: levels at evenly spaced distances from it, positive on the
// light side, scaled so that the dark plateau is 0 and the light one 1.
struct EdgeSpread {
    double spacing = 0; // pixels between neighbouring bins
    double firstDistance = 0; // distance of the first bin's centre from the edge, pixels
    std::vector<double> levels;
    double dark = 0; // the plateaus, in the picture's sample units
    double light = 0;

    double DistanceOf(double index) const { return firstDistance + index * spacing; }
};

// The profile of the edge that crosses rows top to bottom - 1 from top to bottom, between
// 45 degrees either side of the vertical. Each row's crossing of the level halfway between
// its two ends gives a point of the edge; a straight line fitted through them gives every
// pixel's distance, and pixels are averaged in bins of a tenth of a pixel out to 160 pixels on
// either side (less when a border is nearer). Throws std::runtime_error when the rows hold
// no such edge.
EdgeSpread MeasureEdgeSpread(const Plane& plane, int top, int bottom);

// The modulation at frequency cycles per pixel: the magnitude of the Fourier transform of the
// profile's derivative, relative to its value at 0, corrected for the bins' width and for the
// difference quotient that stands in for the derivative.
double Modulation(const EdgeSpread& spread, double frequency);

struct EdgeFigures {
    double mtf50 = 0; // cycles per pixel where the modulation first falls below one half
    double rise = 0; // pixels from the 10 % to the 90 % level
    // How far the profile goes beyond a plateau, as a share of the step between the plateaus.
    double overshootLight = 0;
    double overshootDark = 0;
    // Pixels over which the profile stays beyond a plateau by more than kHaloThreshold of
    // the step, on each side: the width of the band a viewer sees along the edge.
    double haloLight = 0;
    double haloDark = 0;
    // Pixels from the middle of the edge (its half level) to the far end of that band on each
    // side: how far from the edge the halo reaches, 0 without a band.
    double reachLight = 0;
    double reachDark = 0;
};

// The share of the step a profile must pass its plateau by to count as a halo.
constexpr double kHaloThreshold = 0.01;

EdgeFigures AnalyseEdge(const EdgeSpread& spread);

// The figures of the edge that crosses rows top to bottom - 1, leaving out a tenth of them at
// either end, where filters see the border (or what lies beyond the rows) as well as the edge.
EdgeFigures AnalyseEdge(const Plane& plane, int top, int bottom);
// ... in all the plane's rows.
EdgeFigures AnalyseEdge(const Plane& plane);
