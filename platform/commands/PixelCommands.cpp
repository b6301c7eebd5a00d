/*
 * Runs filters and adjustments on a document's target layer. TargetForPixels first checks the
 * document's mode and depth, the target index, the layer's pixels and the selection's shape, and
 * returns a PixelTarget. Change then builds a history state in which the layer's pixels are
 * replaced by what a PixelChange returns. Library exceptions are turned into CommandErrors along
 * the way. The fading variant also keeps the old raster and the layer's ID as the document's fade
 * source.
 */
#include "PixelCommands.h"

#include "CommandSupport.h"
#include "Composite.h"
#include "Properties.h"

#include <new>
#include <stdexcept>

namespace platform {
namespace {

void Change(Host& host, const PixelTarget& target, const std::string& stateName, const PixelChange& change,
    bool leavesFadeSource)
{
    Document& document = target.document;
    // The old raster is taken as a shared pointer before the change, so it stays alive to serve as
    // the fade source.
    const Pixels before = document.content.layers[target.layerIndex].pixels;
    const int layerID = document.content.layers[target.layerIndex].id;
    ChangeDocument(host, document, stateName, [&](DocumentContent& content) {
        const LayerPixels layer {
            *before, ColorChannels(content.mode), content.selection.get(), content.depth};
        // CommandErrors pass through unchanged, allocation failure becomes piMemFullErr, and other
        // standard exceptions become piParamErr carrying their text; exceptions of other types are
        // not caught here.
        try {
            content.layers[target.layerIndex].pixels = std::make_shared<const Raster>(change(layer));
        } catch (const CommandError&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw CommandError(piMemFullErr, "there is not enough memory for " + stateName);
        } catch (const std::exception& error) {
            throw CommandError(piParamErr, stateName + " failed: " + error.what());
        }
    });
    // This point is reached only when ChangeDocument returned without throwing. The source is
    // keyed by layer ID, so a later reordering does not point it at another layer.
    if (leavesFadeSource)
        document.fadeSource = FadeSource {layerID, before};
}

} // namespace

std::vector<const ActionDescriptor*> ObjectList(const ActionDescriptor& parameters, uint32_t key)
{
    std::vector<const ActionDescriptor*> objects;
    // The first entry that is not an object rejects the list; the pointers refer into the
    // descriptor and are valid only while it lives.
    for (const ActionValue& value : Required<Boxed<ActionList>>(parameters, key)->values) {
        const auto* object = std::get_if<ObjectValue>(&value);
        if (object == nullptr)
            throw CommandError(
                piWrongTypeErr, "the list \"" + IdentifierText(key) + "\" must hold objects only");
        objects.push_back(&*object->descriptor);
    }
    return objects;
}

PixelTarget TargetForPixels(Host& host, const ActionDescriptor& parameters)
{
    Document& document = ReferencedDocument(host, Target(parameters));
    const DocumentContent& content = document.content;
    if (content.mode != ColorMode::RGB && content.mode != ColorMode::Grayscale)
        throw CommandError(piModeNotSupportedErr,
            "\"" + document.title + "\" is a " + ColorModeName(content.mode)
                + " document; filters and adjustments work on RGB and Grayscale");
    if (content.depth != 8 && content.depth != 16)
        throw CommandError(piModeNotSupportedErr,
            "\"" + document.title + "\" has " + std::to_string(content.depth)
                + " bits per channel; filters and adjustments work on 8 and 16");
    if (content.targetLayer < 0 || content.targetLayer >= static_cast<int>(content.layers.size()))
        throw CommandError(piNoSuchObjectErr, "\"" + document.title + "\" has no target layer");
    const Layer& layer = content.layers[content.targetLayer];
    if (!layer.pixels)
        throw CommandError(piParamErr, "the layer \"" + layer.name + "\" has no pixels to work on");
    try {
        CheckLayerPixels(content, layer);
    } catch (const std::invalid_argument& error) {
        throw CommandError(piParamErr, error.what());
    }
    const Raster* selection = content.selection.get();
    // A null selection is allowed. A selection that is present must be single-channel and
    // canvas-sized, and its sample count is computed in size_t so width times height does not
    // overflow int.
    if (selection != nullptr
        && (selection->width != content.width || selection->height != content.height
            || selection->channels != 1
            || selection->samples.size() != static_cast<std::size_t>(content.width) * content.height))
        throw CommandError(
            piParamErr, "the selection of \"" + document.title + "\" does not cover the canvas");
    return PixelTarget {document, content.targetLayer};
}

bool IsRgb(const PixelTarget& target)
{
    return target.document.content.mode == ColorMode::RGB;
}

void ChangeLayerPixels(
    Host& host, const PixelTarget& target, const std::string& stateName, const PixelChange& change)
{
    Change(host, target, stateName, change, true);
}

void ChangeLayerPixelsWithoutFade(
    Host& host, const PixelTarget& target, const std::string& stateName, const PixelChange& change)
{
    Change(host, target, stateName, change, false);
}

} // namespace platform
