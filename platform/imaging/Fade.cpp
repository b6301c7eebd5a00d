/*
 * Replays a filter's result at a chosen blend mode and opacity. For each band of rows it rebuilds
 * the full filtered colours from the before and current pixels, undoing the selection's mix. It
 * then composites them over the before colours, which are given full alpha as an opaque backdrop,
 * and DropAlpha fills faded from the result. LayerEdit then mixes faded back by the selection and
 * rounds it.
 */
#include "Fade.h"

#include "BlendModes.h"
#include "ParallelRows.h"
#include "PixelRows.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

Raster FadeLayer(const LayerPixels& before, const Raster& current, uint32_t blendMode, double opacity)
{
    const RowCompositor composite = RowCompositorFor(blendMode);
    const int width = before.pixels.width;
    const int colors = before.colors;
    const int channels = before.pixels.channels;
    LayerEdit edit(before);
    ParallelRows(before.pixels.height, [&](int begin, int end) {
        // The buffers are made once per band of rows and reused for every row in it.
        std::vector<float> filtered(static_cast<std::size_t>(width) * colors);
        std::vector<float> backdrop(static_cast<std::size_t>(width) * (colors + 1));
        std::vector<float> faded(filtered.size());
        for (int y = begin; y < end; ++y) {
            const float* old = before.pixels.Row(y);
            const float* now = current.Row(y);
            const float* selected = before.selection != nullptr ? before.selection->Row(y) : nullptr;
            for (int x = 0; x < width; ++x) {
                const std::size_t pixel = static_cast<std::size_t>(x) * channels;
                const float weight = selected != nullptr ? selected[x] : 1.0f;
                for (int c = 0; c < colors; ++c) {
                    const float o = old[pixel + c];
                    // Undoes the selection's mix: before 0.2, current 0.3 and s 0.5 give 0.4.
                    // Where s is 0, the before colour stands, so nothing is divided by zero.
                    const float recovered = weight > 0.0f ? o + (now[pixel + c] - o) / weight : o;
                    filtered[static_cast<std::size_t>(x) * colors + c] = std::clamp(recovered, 0.0f, 1.0f);
                    backdrop[static_cast<std::size_t>(x) * (colors + 1) + c] = o;
                }
                backdrop[static_cast<std::size_t>(x) * (colors + 1) + colors] = 1.0f;
            }
            const LayerRow row {filtered.data(), false, nullptr, static_cast<float>(opacity), y};
            composite(row, backdrop.data(), width, colors);
            DropAlpha(backdrop.data(), faded.data(), width, colors);
            edit.Put(0, y, width, faded.data());
        }
    });
    return edit.Take();
}

} // namespace platform
