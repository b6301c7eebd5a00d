// The filters: Gaussian Blur, High Pass, Unsharp Mask, Custom, Median, and Fade over the
// last filter or adjustment. Each reads and checks its parameters, then changes the target
// layer's colour channels within the selection (see platform/vocabulary/pixels.md).
#include "BlendModes.h"
#include "CommandParameters.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "Fade.h"
#include "Filters.h"
#include "PITerms.h"
#include "PixelCommands.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Parameters are checked against the declared set before the target is resolved, so a radius
// outside 0.1 to 250 pixels is refused first.
void GaussianBlur(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const double radius = CheckedParameters(parameters, ParametersOf(eventGaussianBlur)).Number(keyRadius);
    // The radius is captured by value, and the lambda maps the layer's pixels to blurred ones in a
    // change named Gaussian Blur.
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Gaussian Blur",
        [radius](const LayerPixels& layer) { return GaussianBlurLayer(layer, radius); });
}

// Follows the same flow as Gaussian Blur, with the same declared radius range.
void HighPass(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const double radius = CheckedParameters(parameters, ParametersOf(eventHighPass)).Number(keyRadius);
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "High Pass",
        [radius](const LayerPixels& layer) { return HighPassLayer(layer, radius); });
}

void UnsharpMask(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const CheckedParameters values(parameters, ParametersOf(eventUnsharpMask));
    // The amount is declared in percent from 1 to 500 and becomes a factor, so 150 gives 1.5.
    const double amount = values.Number(keyAmount) / 100.0;
    const double radius = values.Number(keyRadius);
    // The threshold is a whole level from 0 to 255.
    const int threshold = values.Integer(keyThreshold);
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Unsharp Mask",
        [=](const LayerPixels& layer) { return UnsharpMaskLayer(layer, amount, radius, threshold); });
}

void Custom(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const CheckedParameters values(parameters, ParametersOf(eventCustom));
    // The kernel is filled from the checked values: scale from 1 to 9999, offset from -9999 to
    // 9999 and weights from -999 to 999.
    Kernel5x5 kernel;
    kernel.scale = values.Integer(keyScale);
    kernel.offset = values.Integer(keyOffset);
    const std::vector<int32_t> weights = values.Integers(keyMatrix);
    // The declared list length equals the size of Kernel5x5::weights, so the copy fills the array
    // exactly.
    std::copy(weights.begin(), weights.end(), kernel.weights.begin());
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Custom",
        [&kernel](const LayerPixels& layer) { return CustomFilterLayer(layer, kernel); });
}

void Median(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    // The radius, from 1 to 100 pixels, is rounded to a whole pixel with halves away from zero, so
    // 2.5 becomes 3.
    const int radius = static_cast<int>(
        std::lround(CheckedParameters(parameters, ParametersOf(eventMedian)).Number(keyRadius)));
    ChangeLayerPixels(host, TargetForPixels(host, parameters), "Median",
        [radius](const LayerPixels& layer) { return MedianLayer(layer, radius); });
}

void Fade(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    // Opacity in percent becomes a fraction, so 50 gives 0.5.
    const double opacity = CheckedParameters(parameters, ParametersOf(eventFade)).Number(keyOpacity) / 100.0;
    const Enumerated& mode = Required<Enumerated>(parameters, keyMode);
    // The mode must be an enumerated value of type typeBlendMode that IsBlendMode accepts; the
    // error message lists the modes.
    if (mode.type != typeBlendMode || !IsBlendMode(mode.value))
        throw CommandError(piParamErr,
            "\"" + IdentifierText(mode.value) + "\" is not a blend mode; the modes are " + BlendModeNames());
    const PixelTarget target = TargetForPixels(host, parameters);
    const Document& document = target.document;
    const Layer& layer = document.content.layers[target.layerIndex];
    // Fading needs the pixels saved by this document's last filter or adjustment, taken from the
    // same layer and with the same width, height and channels as the layer has now.
    if (!document.fadeSource)
        throw CommandError(piParamErr,
            "there is nothing to fade: the last change of \"" + document.title
                + "\" was not a filter or an adjustment");
    if (document.fadeSource->layerID != layer.id)
        throw CommandError(piParamErr,
            "the last filter or adjustment changed another layer than \"" + layer.name
                + "\"; select that layer to fade it");
    // The earlier pixels are held here by value, so the lambda below does not read them through
    // document.fadeSource.
    const Pixels before = document.fadeSource->before;
    const Raster& current = *layer.pixels;
    if (!before || before->width != current.width || before->height != current.height
        || before->channels != current.channels)
        throw CommandError(piParamErr, "the layer \"" + layer.name + "\" changed size since the last filter");
    ChangeLayerPixelsWithoutFade(host, target, "Fade", [&](const LayerPixels& now) {
        // The earlier pixels are paired with the current colours, selection and depth, then
        // blended against the current pixels in the chosen mode at the given opacity.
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
