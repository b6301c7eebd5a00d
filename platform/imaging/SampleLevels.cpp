#include "SampleLevels.h"

namespace platform {

// Compiled with -fno-trapping-math (see CMakeLists.txt), which turns the clipping into minimum
// and maximum instructions and the loop into vector code. The arithmetic and its results are
// those of Quantize.
void SampleLevels::QuantizeRow(const float* in, float* out, std::size_t count) const
{
    const float highest = top; // a local: the samples written could alias the member
    for (std::size_t i = 0; i < count; ++i) {
        const double value = in[i];
        const double clipped = value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;
        out[i] = static_cast<float>(static_cast<int>(clipped * highest + 0.5)) / highest;
    }
}

} // namespace platform
