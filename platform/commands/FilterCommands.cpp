// The filters: Gaussian Blur, High Pass, Unsharp Mask, Custom, Median, and Fade over the
// last filter or adjustment. Each reads and checks its parameters, then changes the target
// layer's colour channels within the selection (see platform/vocabulary/pixels.md).
#include "BlendModes.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "Fade.h"
#include "Filters.h"
#include "PITerms.h"
#include "PixelCommands.h"

#include <cmath>

namespace platform {
namespace {

// The radius of the blurring filters: the Gaussian's standard deviation.
double BlurRadius(const ActionDescriptor& parameters)
{
    return UnitValueIn(parameters, keyRadius, unitPixels, 0.1, 250.0);
}

void GaussianBlur(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const double radius = BlurRadius(parameters);
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Gaussian Blur",
        [radius](const LayerPixels& layer) { return GaussianBlurLayer(layer, radius); });
}

void HighPass(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const double radius = BlurRadius(parameters);
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "High Pass",
        [radius](const LayerPixels& layer) { return HighPassLayer(layer, radius); });
}

void UnsharpMask(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const double amount = UnitValueIn(parameters, keyAmount, unitPercent, 1.0, 500.0) / 100.0;
    const double radius = BlurRadius(parameters);
    const int threshold = IntegerIn(parameters, keyThreshold, 0, 255);
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Unsharp Mask",
        [=](const LayerPixels& layer) { return UnsharpMaskLayer(layer, amount, radius, threshold); });
}

// Bounds of the kernel's values: they keep every sum of 25 weighted 8-bit levels exact in
// floating point.
constexpr int32_t kLargestWeight = 999;
constexpr int32_t kLargestScale = 9999;
constexpr int32_t kLargestOffset = 9999;

void Custom(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Kernel5x5 kernel;
    kernel.scale = IntegerIn(parameters, keyScale, 1, kLargestScale);
    kernel.offset = IntegerIn(parameters, keyOffset, -kLargestOffset, kLargestOffset);
    const std::vector<int32_t> weights = IntegerList(parameters, keyMatrix, kernel.weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] < -kLargestWeight || weights[i] > kLargestWeight)
            throw CommandError(piParamErr,
                "the weight " + std::to_string(i + 1) + " of \"Mtrx\" is " + std::to_string(weights[i])
                    + "; weights must be from -999 to 999");
        kernel.weights[i] = weights[i];
    }
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Custom",
        [&kernel](const LayerPixels& layer) { return CustomFilterLayer(layer, kernel); });
}

void Median(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const int radius
        = static_cast<int>(std::lround(UnitValueIn(parameters, keyRadius, unitPixels, 1.0, 100.0)));
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Median",
        [radius](const LayerPixels& layer) { return MedianLayer(layer, radius); });
}

void Fade(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const double opacity = UnitValueIn(parameters, keyOpacity, unitPercent, 0.0, 100.0) / 100.0;
    const Enumerated& mode = Required<Enumerated>(parameters, keyMode);
    if (mode.type != typeBlendMode || !IsBlendMode(mode.value))
        throw CommandError(piParamErr,
            "\"" + IdentifierText(mode.value) + "\" is not a blend mode; the modes are " + BlendModeNames());
    const PixelTarget target = TargetForPixels(host, parameters);
    const Document& document = target.document;
    const Layer& layer = document.content.layers[target.layerIndex];
    if (!document.fadeSource)
        throw CommandError(piParamErr,
            "there is nothing to fade: the last change of \"" + document.title
                + "\" was not a filter or an adjustment");
    if (document.fadeSource->layerID != layer.id)
        throw CommandError(piParamErr,
            "the last filter or adjustment changed another layer than \"" + layer.name
                + "\"; select that layer to fade it");
    const Pixels before = document.fadeSource->before;
    const Raster& current = *layer.pixels;
    if (!before || before->width != current.width || before->height != current.height
        || before->channels != current.channels)
        throw CommandError(piParamErr, "the layer \"" + layer.name + "\" changed size since the last filter");
    ChangeLayerPixelsWithoutFade(host, target, "Fade", [&](const LayerPixels& now) {
        return FadeLayer(
            LayerPixels {*before, now.colors, now.selection, now.depth}, now.pixels, mode.value, opacity);
    });
}

} // namespace

void AddFilterCommands(Host& host)
{
    host.AddCommand(eventGaussianBlur, GaussianBlur);
    host.AddCommand(eventHighPass, HighPass);
    host.AddCommand(eventUnsharpMask, UnsharpMask);
    host.AddCommand(eventCustom, Custom);
    host.AddCommand(eventMedian, Median);
    host.AddCommand(eventFade, Fade);
}

} // namespace platform
