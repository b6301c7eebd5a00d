/*
 * Builds terse action values for the pixel tests and converts between float raster samples and
 * integer levels. FromLevels builds a document from interleaved levels, and LevelsOf reads a
 * raster back into levels while flagging any sample off the level grid. The fixture's Play and
 * TargetLevels both go through the Host: Play runs a command silently and collects its message,
 * and TargetLevels reads the front document's target layer.
 */
#include "PixelTestSupport.h"

#include <cmath>

namespace platform {

UnitFloat PixelValue(double value)
{
    return UnitFloat {C("#Pxl"), value};
}

UnitFloat PercentValue(double value)
{
    return UnitFloat {C("#Prc"), value};
}

ActionValue List(std::vector<ActionValue> values)
{
    ActionList list;
    list.values = std::move(values);
    return Boxed<ActionList>(std::move(list));
}

ActionValue Object(uint32_t classID, ActionDescriptor descriptor)
{
    return ObjectValue {classID, Boxed<ActionDescriptor>(std::move(descriptor))};
}

ActionReference ChannelReference(uint32_t channel)
{
    return ActionReference {{EnumeratedElement(C("Chnl"), C("Chnl"), channel)}};
}

std::vector<int> LevelsOf(const Raster& raster, int depth)
{
    // Any depth other than 16 is scaled as 8-bit. For example, a sample of 0.5 at depth 8 gives
    // 127.5, which rounds to 128, and 128 / 255 ≠ 0.5, so the check fails.
    const double top = depth == 16 ? 65535.0 : 255.0;
    std::vector<int> levels;
    levels.reserve(raster.samples.size());
    for (std::size_t i = 0; i < raster.samples.size(); ++i) {
        const double scaled = raster.samples[i] * top;
        const double level = std::round(scaled);
        EXPECT_EQ(static_cast<float>(level / top), raster.samples[i]) << "sample " << i << " is not a level";
        levels.push_back(static_cast<int>(level));
    }
    return levels;
}

Document FromLevels(
    int width, int height, ColorMode mode, int depth, const std::vector<int>& levels, bool withAlpha)
{
    const int channels = ColorChannels(mode) + (withAlpha ? 1 : 0);
    // Levels are interleaved per pixel. For a width-2 RGB image, pixel (1, 1) channel c sits at (1
    // × 2 + 1) × 3 + c = 9 + c.
    EXPECT_EQ(levels.size(), static_cast<std::size_t>(width) * height * channels);
    return MakeDocument(
        width, height, mode, depth,
        [&](int x, int y, int c) { return levels[(static_cast<std::size_t>(y) * width + x) * channels + c]; },
        withAlpha);
}

PIErr PixelCommandTest::Play(
    const std::string& event, const ActionDescriptor& parameters, std::string* message)
{
    std::unique_ptr<ActionDescriptor> result;
    const PIErr error = host.Play(FourCharCode(event), &parameters, plugInDialogSilent, &result);
    if (message != nullptr) {
        // The message is empty when the command returns no descriptor or the descriptor has no
        // Msge string.
        const std::string* text = result ? result->Get<std::string>(C("Msge")) : nullptr;
        *message = text != nullptr ? *text : "";
    }
    return error;
}

std::vector<int> PixelCommandTest::TargetLevels()
{
    const Document& document = *host.FrontDocument();
    const DocumentContent& content = document.content;
    // The front document's depth picks the scale, so the levels are 8- or 16-bit to match it.
    return LevelsOf(*content.layers[content.targetLayer].pixels, content.depth);
}

} // namespace platform
