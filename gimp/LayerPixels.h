// The pixels of one layer as interleaved samples of 8 or 16 bits: gray, gray and alpha, RGB or
// RGB and alpha, the colour values non-linear as an image file holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gimpplugin {

struct LayerPixels {
    int width = 0;
    int height = 0;
    int bands = 0; // 1 to 4
    int depth = 8; // bits per sample: 8 or 16
    std::vector<uint8_t> bytes; // 16-bit samples in the machine's byte order

    bool Gray() const { return bands <= 2; }
    bool Alpha() const { return bands == 2 || bands == 4; }
    int ColorBands() const { return Alpha() ? bands - 1 : bands; }
    std::size_t SampleCount() const { return static_cast<std::size_t>(width) * height * bands; }
    std::size_t BytesPerSample() const { return depth == 16 ? 2 : 1; }

    unsigned Sample(std::size_t index) const
    {
        if (depth == 8)
            return bytes[index];
        uint16_t value;
        std::memcpy(&value, bytes.data() + 2 * index, sizeof value);
        return value;
    }
    unsigned MaxSample() const { return depth == 16 ? 65535 : 255; }
};

} // namespace gimpplugin
