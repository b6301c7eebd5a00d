/*
 * Builds a one-layer test document in memory by calling sample for every pixel and channel and
 * storing each level as a float scaled by the depth's top level. Colour channels come first,
 * followed by one alpha channel when withAlpha is set.
 */
#include "TestDocuments.h"

namespace platform {

Document MakeDocument(int width, int height, ColorMode mode, int depth,
    const std::function<int(int x, int y, int channel)>& sample, bool withAlpha)
{
    const int colors = ColorChannels(mode);
    const int channels = colors + (withAlpha ? 1 : 0);
    // Any depth other than 16 is scaled as 8-bit. For example, level 255 at depth 8 and level
    // 65535 at depth 16 both become 1.0.
    const float maximum = depth == 16 ? 65535.0f : 255.0f;
    auto raster = std::make_shared<Raster>(width, height, channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c)
                raster->At(x, y, c) = static_cast<float>(sample(x, y, c)) / maximum;
        }
    }
    Document document;
    document.title = "test.png";
    document.format = "PNG";
    document.content.mode = mode;
    document.content.depth = depth;
    document.content.width = width;
    document.content.height = height;
    document.content.resolution = 72;
    Layer layer;
    // An alpha layer cannot be the background, so the name and the background flag both follow
    // withAlpha.
    layer.name = withAlpha ? "Layer 0" : "Background";
    layer.background = !withAlpha;
    layer.pixels = raster;
    document.content.layers = {layer};
    return document;
}

} // namespace platform
