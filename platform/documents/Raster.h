// Pixels of one layer, mask or channel: a full-canvas grid of samples, channels
// interleaved, each sample a float from 0 (black, transparent, unselected) to 1.
// Documents of 8 and 16 bits per channel keep their levels exactly (k / 255, k / 65535).
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class Raster {
public:
    Raster() = default;
    Raster(int width, int height, int channels, float fill = 0.0f)
        : width(width), height(height), channels(channels),
          samples(static_cast<std::size_t>(width) * height * channels, fill)
    {
    }

    float* Row(int y) { return samples.data() + static_cast<std::size_t>(y) * width * channels; }
    const float* Row(int y) const { return samples.data() + static_cast<std::size_t>(y) * width * channels; }
    float& At(int x, int y, int channel) { return Row(y)[static_cast<std::size_t>(x) * channels + channel]; }
    float At(int x, int y, int channel) const { return Row(y)[static_cast<std::size_t>(x) * channels + channel]; }

    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<float> samples;
};

} // namespace platform
