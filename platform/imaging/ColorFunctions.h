// Adjustments that work on whole colours (RGB) rather than channel by channel. Each maps the
// colour channels of one pixel, samples 0..1, in to out.
#pragma once

namespace platform {

// Luma of encoded RGB: 0.299 R + 0.587 G + 0.114 B, the weights of the conversion to Grayscale.
double Luma(const float* rgb);

// Desaturate: every channel becomes the luma; a gray stays as it is.
void Desaturate(const float* in, float* out, int colors);

// Hue/Saturation in the HSL model (H in degrees, S and L 0..1, L = (max + min) / 2):
// - hue: H + hue, around the circle;
// - saturation (-100..100): S' = S (1 + saturation / 100), clipped to 0..1, so -100 gives the
//   gray of lightness L and 100 doubles S;
// - colorize: H = hue (taken around the circle), S = saturation / 100 (0..100) and L the luma;
// - lightness (-100..100), last, on each channel: towards white v + (1 - v) lightness / 100,
//   towards black v (1 + lightness / 100).
// On one channel (Grayscale) only the lightness applies.
struct HueSaturation {
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
    bool colorize = false;

    void operator()(const float* in, float* out, int colors) const;
};

// Channel mixer: out[i] = (sum over j of weights[i][j] in[j] + constants[i]) / 100, weights
// and constants in percent of full scale; on one channel weights[0][0] and constants[0].
struct ChannelMixing {
    double weights[3][3] = {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}};
    double constants[3] = {0, 0, 0};

    void operator()(const float* in, float* out, int colors) const;
};

} // namespace platform
