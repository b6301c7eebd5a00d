#include "LayerEdit.h"

#include <cstddef>

namespace platform {

LayerEdit::LayerEdit(const LayerPixels& layer)
    : original(layer.pixels)
    , selection(layer.selection)
    , colors(layer.colors)
    , levels(layer.depth)
    , result(layer.pixels.width, layer.pixels.height, layer.pixels.channels)
{
}

void LayerEdit::Put(int x, int y, int count, const float* colorsIn)
{
    const int channels = original.channels;
    const std::size_t first = static_cast<std::size_t>(x) * channels;
    const float* old = original.Row(y) + first;
    float* out = result.Row(y) + first;
    const float* selected = selection != nullptr ? selection->Row(y) + x : nullptr;
    for (int i = 0; i < count; ++i, old += channels, out += channels, colorsIn += colors) {
        if (selected == nullptr) {
            for (int c = 0; c < colors; ++c)
                out[c] = levels.Quantize(colorsIn[c]);
        } else {
            const float weight = selected[i];
            for (int c = 0; c < colors; ++c)
                out[c] = levels.Quantize(old[c] + (colorsIn[c] - old[c]) * weight);
        }
        for (int c = colors; c < channels; ++c)
            out[c] = old[c];
    }
}

} // namespace platform
