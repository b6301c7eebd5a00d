/*
 * Colour arithmetic on samples from 0 to 1: luma, desaturation, a hue/saturation/lightness
 * adjustment done through an HSL round trip, and channel mixing. HueSaturation and ChannelMixing
 * are callables with the (in, out, colors) shape of a per-pixel colour mapping. Pixels with a
 * colour count other than three skip the HSL path: Desaturate copies them, and HueSaturation
 * applies lightness only.
 */
#include "ColorFunctions.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

struct Hsl {
    double hue; // 0..1 around the circle
    double saturation;
    double lightness;
};

Hsl ToHsl(const double* rgb)
{
    const double largest = std::max({rgb[0], rgb[1], rgb[2]});
    const double smallest = std::min({rgb[0], rgb[1], rgb[2]});
    const double lightness = (largest + smallest) / 2.0;
    const double spread = largest - smallest;
    // No spread means a grey pixel, which gets hue and saturation 0; this also avoids dividing by
    // zero below.
    if (spread <= 0.0)
        return {0.0, 0.0, lightness};
    const double saturation
        = lightness > 0.5 ? spread / (2.0 - largest - smallest) : spread / (largest + smallest);
    double hue;
    // Hue is found in sixths of the circle, and the +6 keeps it non-negative. For rgb (1, 0, 0.5),
    // red is largest, so (0 - 0.5) / 1 + 6 = 5.5, and 5.5 / 6 ≈ 0.917.
    if (largest == rgb[0])
        hue = (rgb[1] - rgb[2]) / spread + (rgb[1] < rgb[2] ? 6.0 : 0.0);
    else if (largest == rgb[1])
        hue = (rgb[2] - rgb[0]) / spread + 2.0;
    else
        hue = (rgb[0] - rgb[1]) / spread + 4.0;
    return {hue / 6.0, saturation, lightness};
}

double HueChannel(double p, double q, double hue)
{
    // Wraps the hue into 0..1, so the ±1/3 offsets in FromHsl and shifted hues such as 1.2 or -0.1
    // land on the circle.
    hue -= std::floor(hue);
    if (hue < 1.0 / 6.0)
        return p + (q - p) * 6.0 * hue;
    if (hue < 0.5)
        return q;
    if (hue < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - hue) * 6.0;
    return p;
}

void FromHsl(const Hsl& hsl, double* rgb)
{
    if (hsl.saturation <= 0.0) {
        std::fill_n(rgb, 3, hsl.lightness);
        return;
    }
    const double l = hsl.lightness;
    const double s = hsl.saturation;
    const double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    rgb[0] = HueChannel(p, q, hsl.hue + 1.0 / 3.0);
    rgb[1] = HueChannel(p, q, hsl.hue);
    rgb[2] = HueChannel(p, q, hsl.hue - 1.0 / 3.0);
}

double Lightened(double value, double lightness)
{
    // Positive lightness moves toward 1 and negative toward 0, as a percentage of the way there.
    // Value 0.4 with +50 gives 0.4 + 0.6 × 0.5 = 0.7; with -50 it gives 0.2.
    return lightness >= 0.0 ? value + (1.0 - value) * lightness / 100.0 : value * (1.0 + lightness / 100.0);
}

} // namespace

double Luma(const float* rgb)
{
    // Uses the Rec. 601 luma weights, which sum to 1, so white stays 1.
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
}

void Desaturate(const float* in, float* out, int colors)
{
    if (colors != 3) {
        std::copy_n(in, colors, out);
        return;
    }
    std::fill_n(out, 3, static_cast<float>(Luma(in)));
}

void HueSaturation::operator()(const float* in, float* out, int colors) const
{
    if (colors != 3) {
        for (int c = 0; c < colors; ++c)
            out[c] = static_cast<float>(Lightened(in[c], lightness));
        return;
    }
    double rgb[3] = {in[0], in[1], in[2]};
    if (colorize) {
        // Colorize replaces hue and saturation outright with the parameters, and keeps only the
        // luma of the input as lightness.
        FromHsl({hue / 360.0, saturation / 100.0, Luma(in)}, rgb);
    } else if (hue != 0.0 || saturation != 0.0) {
        Hsl hsl = ToHsl(rgb);
        hsl.hue += hue / 360.0;
        // Saturation scales relative to the pixel's own: +100 doubles it, and -100 removes it. The
        // result is clamped to 0..1.
        hsl.saturation = std::clamp(hsl.saturation * (1.0 + saturation / 100.0), 0.0, 1.0);
        FromHsl(hsl, rgb);
    }
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<float>(Lightened(rgb[c], lightness));
}

void ChannelMixing::operator()(const float* in, float* out, int colors) const
{
    for (int i = 0; i < colors; ++i) {
        // Weights and constants are percentages. A row of weights [100, 0, 0] with constant 0
        // copies channel 0 through unchanged. The sum is not clamped.
        double sum = constants[i];
        for (int j = 0; j < colors; ++j)
            sum += weights[i][j] * in[j];
        out[i] = static_cast<float>(sum / 100.0);
    }
}

} // namespace platform
