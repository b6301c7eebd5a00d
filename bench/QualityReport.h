// The targets the effect libraries are held to, and the rows of the tables that report an
// effect's figures against them (Markdown, one line per effect).
#pragma once

#include "PictureFiles.h"

#include <string>
#include <vector>

enum class Target {
    None, // figures only
    Capture, // MTF50 up by at least 20 %, overshoot at most 5 % of the step on either side
    Output, // the wider halo band between 1/100 and 1/50 inch at the picture's resolution
};

// Throws std::invalid_argument for a name other than "none", "capture" and "output".
Target TargetNamed(const std::string& name);

// The header of the sharpening table, after the columns the caller puts first.
std::string SharpeningHeader();
// MTF50 before and after with the gain, the 10-90 % rise before and after, the overshoot and
// halo band of each side, the wider band in inches, how far the halo reaches from the edge in
// inches, and whether the target is met; measured in rows top to bottom - 1 of both pictures.
std::string SharpeningRow(const Picture& before, const Picture& after, Target target, int top, int bottom);

// The clipped shares of one photograph before and after an effect.
struct Clipping {
    std::string photograph;
    double before = 0;
    double after = 0;
};

std::string ClippingHeader();
// The photograph whose clipped share grew most: its shares before and after, the difference
// and whether it is at most 0.5 % of the pixels.
std::string ClippingRow(const std::vector<Clipping>& photographs);
