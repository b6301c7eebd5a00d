/*
 * Computes the per-channel tone mappings on the 0..255 scale.
 */
#include "ToneFunctions.h"

#include <algorithm>
#include <cmath>

namespace platform {

double LevelsMapping::operator()(double value) const
{
    // Black 10, white 245, gamma 2 and value 127.5 give t = 0.5; 0.5 raised to 1/2 is 0.707, about
    // 180 on outputs 0..255.
    const double t = std::clamp((value - inputBlack) / (inputWhite - inputBlack), 0.0, 1.0);
    return outputBlack + std::pow(t, 1.0 / gamma) * (outputWhite - outputBlack);
}

double BrightnessContrastMapping::operator()(double value) const
{
    const double v = value / 255.0;
    if (legacy) {
        const double brighter = v + brightness / 255.0;
        return std::clamp((brighter - 0.5) * (1.0 + contrast / 100.0) + 0.5, 0.0, 1.0) * 255.0;
    }
    const double bend = brightness / 600.0;
    // Brightness 150 lifts mid-grey 0.5 to 0.75; contrast 0 makes k 1, so the result is 191.25.
    const double brighter = std::clamp(v + 4.0 * bend * v * (1.0 - v), 0.0, 1.0);
    const double k = std::pow(3.0, contrast / 100.0);
    const double contrasted = brighter < 0.5 ? 0.5 * std::pow(2.0 * brighter, k)
                                             : 1.0 - 0.5 * std::pow(2.0 * (1.0 - brighter), k);
    return contrasted * 255.0;
}

double Inverted(double value)
{
    return 255.0 - value;
}

} // namespace platform
