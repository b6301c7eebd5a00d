// The quality tool's pictures on disk, read and written through the platform's image files
// as dozerid reads and writes them.
#pragma once

#include "EdgeAnalysis.h"

#include <string>

struct Picture {
    Plane plane; // the mean of the colour channels of the composite
    double resolution = 0; // pixels per inch
};

Picture ReadPicture(const std::string& path);

// The share of the composite's pixels that have a colour channel at 0 or at the top level.
double ClippedShare(const std::string& path);

struct ChartFormat {
    bool gray = false; // one channel; otherwise RGB with three equal channels
    int depth = 16; // bits per channel, 8 or 16
    double resolution = 300; // pixels per inch
};

// Saves the plane's levels (0 to 1, rounded to the depth's levels) as a picture of one
// background layer; the path's extension gives the format.
void WriteChart(const std::string& path, const Plane& plane, const ChartFormat& format);

// Saves a copy of an RGB picture carrying sRGB's colour profile under the given description:
// the profile name the effects' conditions read, the pixels untouched.
void WriteWithProfileName(const std::string& from, const std::string& to, const std::string& description);
