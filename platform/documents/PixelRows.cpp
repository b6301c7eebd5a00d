#include "PixelRows.h"

namespace platform {
namespace {

// kColors fixes the channel count (0: `colorCount`): a fixed count lets the compiler unroll the
// copy of a pixel instead of calling memmove for each one.
template <int kColors, bool kAddAlpha> void Repack(const float* in, float* out, int width, int colorCount)
{
    const int colors = kColors > 0 ? kColors : colorCount;
    const int inStride = kAddAlpha ? colors : colors + 1;
    const int outStride = kAddAlpha ? colors + 1 : colors;
    for (int x = 0; x < width; ++x, in += inStride, out += outStride) {
        for (int c = 0; c < colors; ++c)
            out[c] = in[c];
        if constexpr (kAddAlpha)
            out[colors] = 1.0f;
    }
}

template <bool kAddAlpha> void RepackColors(const float* in, float* out, int width, int colors)
{
    switch (colors) {
    case 1: Repack<1, kAddAlpha>(in, out, width, colors); return;
    case 3: Repack<3, kAddAlpha>(in, out, width, colors); return;
    case 4: Repack<4, kAddAlpha>(in, out, width, colors); return;
    default: Repack<0, kAddAlpha>(in, out, width, colors); return;
    }
}

} // namespace

void AddOpaqueAlpha(const float* in, float* out, int width, int colors)
{
    RepackColors<true>(in, out, width, colors);
}

void DropAlpha(const float* in, float* out, int width, int colors)
{
    RepackColors<false>(in, out, width, colors);
}

} // namespace platform
