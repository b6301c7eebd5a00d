// Copies of the colour channels of a row of pixels between layouts with and without transparency.
#pragma once

namespace platform {

// The `colors` colour channels of `width` pixels, each followed by a transparency of 1.
void AddOpaqueAlpha(const float* in, float* out, int width, int colors);

// The `colors` colour channels of `width` pixels of `colors` + 1 channels, transparency left out.
void DropAlpha(const float* in, float* out, int width, int colors);

} // namespace platform
