// The sample levels of a document depth: 8- and 16-bit documents hold k / 255 and k / 65535.
#pragma once

#include <cstddef>

namespace platform {

class SampleLevels {
public:
    explicit SampleLevels(int depth)
        : top(depth == 16 ? 65535.0f : 255.0f)
    {
    }

    // The nearest level to a value, clipped to 0..1.
    float Quantize(double value) const { return static_cast<float>(Index(value)) / top; }

    // k of the nearest level k / top, clipped to 0..top. Worked in double, where the product
    // of a float and 65535 is exact, so a value just below a half rounds down.
    int Index(double value) const
    {
        const double clipped = value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;
        return static_cast<int>(clipped * top + 0.5);
    }

    // Quantize on `count` samples from `in` written to `out` (which may be `in`): the same
    // results, several samples at a time.
    void QuantizeRow(const float* in, float* out, std::size_t count) const;
    void QuantizeRow(float* samples, std::size_t count) const { QuantizeRow(samples, samples, count); }

    // The highest level: 255 or 65535.
    float Top() const { return top; }

private:
    float top;
};

} // namespace platform
