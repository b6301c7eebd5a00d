// The clipboard: copy merged, paste as a new layer, purge.
#include "Composite.h"
#include "PITerms.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <algorithm>

namespace platform {
namespace {

// Where the selection lies, or the whole canvas without a selection; nothing for an empty one.
std::optional<PixelRect> SelectedArea(const DocumentContent& content)
{
    // With no selection the whole canvas is copied or centred on.
    if (!content.selection)
        return PixelRect {0, 0, content.width, content.height};
    return NonZeroBounds(*content.selection);
}

// Clipboard pixels in the document's mode and levels.
Raster ForDocument(const DocumentContent& clip, const DocumentContent& content)
{
    // Only the first clipboard layer is read; CopyMerged always stores exactly one.
    const Raster& pixels = *clip.layers.front().pixels;
    // When the modes differ, a Grayscale document converts the clip to gray; any other document
    // converts it from gray to RGB.
    Raster result = clip.mode == content.mode  ? pixels
        : content.mode == ColorMode::Grayscale ? RGBToGray(pixels, true)
                                               : GrayToRGB(pixels, true);
    Quantize(result, content.depth);
    return result;
}

// Floor of a / 2 for any sign.
int HalfDown(int value)
{
    // C++ division truncates toward zero, so -3 / 2 would give -1. Here -3 gives -((1 + 3) / 2) =
    // -2, and 3 gives 1.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

} // namespace

void CopyMerged(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    RequireWorkableDocument(document, "Copy Merged");
    const DocumentContent& content = document.content;
    const std::optional<PixelRect> area = SelectedArea(content);
    Check(area.has_value(), "the selection of \"" + document.title + "\" is empty: there is nothing to copy");

    Raster composite = Flatten(content);
    // A composite with only colour channels gets an opaque alpha, so the last channel of copied
    // can be treated as alpha below.
    if (composite.channels == ColorChannels(content.mode))
        composite = WithOpaqueAlpha(composite);
    Raster copied = Cropped(composite, *area);
    if (content.selection) {
        // A soft selection copies its pixels partly transparent.
        const Raster selected = Cropped(*content.selection, *area);
        const int alpha = copied.channels - 1;
        for (int y = 0; y < copied.height; ++y) {
            float* row = copied.Row(y);
            const float* weight = selected.Row(y);
            for (int x = 0; x < copied.width; ++x)
                row[x * copied.channels + alpha] *= weight[x];
        }
    }
    Quantize(copied, content.depth);

    // The clipboard holds a one-layer document with the source's mode, depth, resolution and
    // profile, so Paste can convert it later.
    DocumentContent clip;
    clip.mode = content.mode;
    clip.depth = content.depth;
    clip.width = copied.width;
    clip.height = copied.height;
    clip.resolution = content.resolution;
    clip.iccProfile = content.iccProfile;
    clip.profileName = content.profileName;
    Layer layer;
    layer.id = 1;
    layer.name = "Layer 1";
    layer.pixels = std::make_shared<const Raster>(std::move(copied));
    clip.layers = {std::move(layer)};
    // Replaces whatever the clipboard held before.
    host.application.clipboard = Application::Clipboard {std::move(clip)};
}

void Paste(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    // Only the anti-alias value None is accepted.
    EnumeratedValue(parameters, keyAntiAlias, typeAntiAlias, {enumAntiAliasNone}, enumAntiAliasNone);
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    if (!host.application.clipboard)
        throw CommandError(piNoSuchObjectErr, "the clipboard is empty: there is nothing to paste");
    RequireWorkableDocument(document, "Paste");
    const DocumentContent& clip = host.application.clipboard->content;

    ChangeDocument(host, document, "Paste", [&](DocumentContent& content) {
        const Raster pasted = ForDocument(clip, content);
        // Centred on the selection's bounds, or on the canvas.
        const std::optional<PixelRect> selected
            = content.selection ? NonZeroBounds(*content.selection) : std::nullopt;
        const PixelRect frame = selected.value_or(PixelRect {0, 0, content.width, content.height});
        // Centring example: a frame 100 wide and a paste 40 wide give left = frame.left + 30. A
        // paste 101 wide gives HalfDown(-1) = -1, one pixel left of the frame.
        const int left = frame.left + HalfDown(frame.Width() - pasted.width);
        const int top = frame.top + HalfDown(frame.Height() - pasted.height);

        // The new layer covers the whole canvas. Any area the paste does not reach keeps the
        // Raster's initial samples.
        Raster pixels(content.width, content.height, pasted.channels);
        const int firstX = std::max(0, left);
        const int lastX = std::min(content.width, left + pasted.width);
        // Rows and columns are clipped to the canvas. When no column overlaps, firstX < lastX
        // fails and nothing is copied.
        for (int y = std::max(0, top); y < std::min(content.height, top + pasted.height) && firstX < lastX;
             ++y) {
            const float* from
                = pasted.Row(y - top) + static_cast<std::size_t>(firstX - left) * pasted.channels;
            std::copy_n(from, static_cast<std::size_t>(lastX - firstX) * pasted.channels,
                pixels.Row(y) + static_cast<std::size_t>(firstX) * pixels.channels);
        }
        Layer layer;
        layer.id = NewLayerID(content);
        layer.name = UnusedName("Layer", LayerNames(content));
        layer.pixels = std::make_shared<const Raster>(std::move(pixels));
        // The pasted layer is inserted just above the target layer and becomes the target. The
        // target channel is cleared.
        const int position = content.targetLayer + 1;
        content.layers.insert(content.layers.begin() + position, std::move(layer));
        content.targetLayer = position;
        content.targetChannel = -1;
    });
}

void Purge(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    // Both Clipboard and All are accepted, and both only clear the clipboard.
    EnumeratedValue(parameters, keyNull, typePurgeItem, {enumClipboard, enumAll});
    host.application.clipboard.reset();
}

} // namespace platform
