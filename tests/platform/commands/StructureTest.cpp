/*
 * Implements the helpers the structural-command tests share. Rasters hold samples as floats from 0
 * to 1, and LevelPixels, FilledPixels and LevelAt convert between those and the integer levels of
 * a depth through Top. MakeLayer and EmptyDocument build hand-made documents, EmptyDocument with
 * no layers so each test pushes its own. SameContent compares two contents field by field and,
 * through SameRaster, sample by sample, returning the first difference it finds. The fixture's
 * Play runs a command silently through the host and leaves its error message in lastMessage.
 */
#include "StructureTest.h"

#include <cmath>

namespace platform {
namespace {

// Any depth but 16 uses 255, 32 included.
float Top(int depth)
{
    return depth == 16 ? 65535.0f : 255.0f;
}

::testing::AssertionResult SameRaster(const Pixels& expected, const Pixels& actual, const std::string& what)
{
    // Both absent, as with no mask or no selection on either side, counts as equal.
    if (!expected && !actual)
        return ::testing::AssertionSuccess();
    if (!expected || !actual)
        return ::testing::AssertionFailure() << what << ": " << (expected ? "missing" : "unexpected");
    // Shapes are checked first, so the loop below only compares rasters of the same size.
    if (expected->width != actual->width || expected->height != actual->height
        || expected->channels != actual->channels)
        return ::testing::AssertionFailure()
            << what << ": " << actual->width << " x " << actual->height << " x " << actual->channels
            << " instead of " << expected->width << " x " << expected->height << " x " << expected->channels;
    // Samples are compared exactly as floats, and the first differing index, counted in
    // interleaved order, is reported.
    for (std::size_t i = 0; i < expected->samples.size(); ++i) {
        if (expected->samples[i] != actual->samples[i])
            return ::testing::AssertionFailure() << what << ": sample " << i << " is " << actual->samples[i]
                                                 << " instead of " << expected->samples[i];
    }
    return ::testing::AssertionSuccess();
}

} // namespace

ActionDescriptor On(std::vector<ReferenceElement> elements)
{
    ActionDescriptor parameters;
    parameters.Put(C("null"), ActionReference {std::move(elements)});
    return parameters;
}

Pixels LevelPixels(int width, int height, int channels, const std::vector<int>& levels, int depth)
{
    auto raster = std::make_shared<Raster>(width, height, channels);
    // A wrong count fails the expectation but still fills as many samples as both hold.
    EXPECT_EQ(levels.size(), raster->samples.size())
        << "samples of a " << width << " x " << height << " raster";
    for (std::size_t i = 0; i < levels.size() && i < raster->samples.size(); ++i)
        raster->samples[i] = static_cast<float>(levels[i]) / Top(depth);
    return raster;
}

Pixels FilledPixels(int width, int height, int channels, int level, int depth)
{
    return std::make_shared<Raster>(width, height, channels, static_cast<float>(level) / Top(depth));
}

int LevelAt(const Pixels& pixels, int x, int y, int channel, int depth)
{
    // Rounds to the nearest level, so 0.4 * 255 gives back 102 even when the float product is not
    // exact.
    return static_cast<int>(std::lround(pixels->At(x, y, channel) * Top(depth)));
}

Layer MakeLayer(const std::string& name, Pixels pixels, bool background)
{
    Layer layer;
    layer.name = name;
    layer.background = background;
    layer.pixels = std::move(pixels);
    return layer;
}

Document EmptyDocument(int width, int height, ColorMode mode, int depth)
{
    Document document;
    document.title = "hand.png";
    document.format = "PNG";
    document.content.mode = mode;
    document.content.depth = depth;
    document.content.width = width;
    document.content.height = height;
    return document;
}

::testing::AssertionResult SameContent(const DocumentContent& expected, const DocumentContent& actual)
{
    // Checks run from document fields to targets, profile, layers and alpha channels, then the
    // selection, stopping at the first difference.
    if (expected.mode != actual.mode || expected.depth != actual.depth || expected.width != actual.width
        || expected.height != actual.height || expected.resolution != actual.resolution)
        return ::testing::AssertionFailure() << "mode, depth, size or resolution differ";
    if (expected.targetLayer != actual.targetLayer || expected.targetChannel != actual.targetChannel)
        return ::testing::AssertionFailure() << "the target layer or channel differs";
    if (expected.iccProfile != actual.iccProfile || expected.profileName != actual.profileName)
        return ::testing::AssertionFailure() << "the colour profile differs";
    if (expected.layers.size() != actual.layers.size())
        return ::testing::AssertionFailure()
            << actual.layers.size() << " layers instead of " << expected.layers.size();
    for (std::size_t i = 0; i < expected.layers.size(); ++i) {
        const Layer& e = expected.layers[i];
        const Layer& a = actual.layers[i];
        // Opacity is compared exactly, like the samples.
        if (e.id != a.id || e.name != a.name || e.background != a.background || e.opacity != a.opacity
            || e.blendMode != a.blendMode || e.visible != a.visible)
            return ::testing::AssertionFailure() << "the properties of layer " << i << " differ";
        if (auto same = SameRaster(e.pixels, a.pixels, "pixels of layer " + std::to_string(i)); !same)
            return same;
        if (auto same = SameRaster(e.mask, a.mask, "mask of layer " + std::to_string(i)); !same)
            return same;
    }
    if (expected.channels.size() != actual.channels.size())
        return ::testing::AssertionFailure() << "the number of alpha channels differs";
    for (std::size_t i = 0; i < expected.channels.size(); ++i) {
        if (expected.channels[i].name != actual.channels[i].name)
            return ::testing::AssertionFailure() << "the name of alpha channel " << i << " differs";
        if (auto same = SameRaster(expected.channels[i].pixels, actual.channels[i].pixels, "alpha channel");
            !same)
            return same;
    }
    return SameRaster(expected.selection, actual.selection, "selection");
}

PIErr StructureTest::Play(uint32_t event, const ActionDescriptor& parameters)
{
    std::unique_ptr<ActionDescriptor> result;
    const PIErr code = host.Play(event, &parameters, plugInDialogSilent, &result);
    // With no result descriptor or no "Msge" string, lastMessage is cleared, so a message from an
    // earlier play never lingers.
    const std::string* message = result ? result->Get<std::string>(C("Msge")) : nullptr;
    lastMessage = message != nullptr ? *message : "";
    return code;
}

} // namespace platform
