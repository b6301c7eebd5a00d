// Tone mappings of one channel on the 0..255 scale, for the adjustments that map every
// channel through a curve.
#pragma once

namespace platform {

// Levels: t = (v - inputBlack) / (inputWhite - inputBlack) clipped to 0..1, raised to
// 1 / gamma, then outputBlack + t * (outputWhite - outputBlack).
struct LevelsMapping {
    double inputBlack = 0;
    double inputWhite = 255;
    double gamma = 1;
    double outputBlack = 0;
    double outputWhite = 255;

    double operator()(double value) const;
};

// Brightness (-150..150) and contrast (-50..100).
// Modern (not legacy): neither clips. Brightness bends the tones through 0 and 255:
// v' = v + 4 b v (1 - v) on 0..1 with b = brightness / 600, moving mid-grey by b and staying
// monotonic up to |b| = 0.25. Contrast is then an S-curve around mid-grey:
// v'' = 0.5 (2 v')^k below 0.5 and 1 - 0.5 (2 (1 - v'))^k above, k = 3^(contrast / 100), so the
// slope at mid-grey is k (contrast 100 triples it, -50 lowers it to 0.58) and black and white stay.
// Legacy: v' = v + brightness / 255, then (v' - 0.5)(1 + contrast / 100) + 0.5, clipped.
struct BrightnessContrastMapping {
    double brightness = 0;
    double contrast = 0;
    bool legacy = false;

    double operator()(double value) const;
};

// 255 - v.
double Inverted(double value);

} // namespace platform
