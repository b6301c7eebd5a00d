// Merging layers: FltI (flatten image), MrgV (merge visible) and Mrg2 (merge down).
#include "Composite.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

namespace platform {
namespace {

// Resolves the referenced document and runs RequireWorkableDocument under the command's name
// before any merge reads the layers.
Document& WorkableDocument(Host& host, const ActionDescriptor& parameters, const std::string& commandName)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    RequireWorkableDocument(document, commandName);
    return document;
}

} // namespace

void FlattenImage(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = WorkableDocument(host, parameters, "Flatten Image");
    // Every layer is composited, hidden ones included, as CompositeOf decides, and the result is
    // made opaque. It then replaces the whole list as one background with a new ID. The target
    // channel is left unchanged.
    ChangeDocument(host, document, "Flatten Image", [](DocumentContent& content) {
        Layer background;
        background.id = NewLayerID(content);
        background.name = "Background";
        background.background = true;
        background.pixels
            = std::make_shared<const Raster>(Opaque(CompositeOf(content, content.layers), content));
        content.layers = {std::move(background)};
        content.targetLayer = 0;
    });
}

void MergeVisible(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = WorkableDocument(host, parameters, "Merge Visible");
    // Copies of the visible layers are collected from bottom to top before the change, with top
    // recording the index of the highest one.
    std::vector<Layer> visible;
    int top = -1;
    for (int i = 0; i < static_cast<int>(document.content.layers.size()); ++i) {
        if (document.content.layers[i].visible) {
            visible.push_back(document.content.layers[i]);
            top = i;
        }
    }
    Check(!visible.empty(), "\"" + document.title + "\" has no visible layers to merge");

    ChangeDocument(host, document, "Merge Visible", [&](DocumentContent& content) {
        // A merged background stays the background, at the bottom; otherwise the merged layer
        // takes the place of the top visible layer.
        const bool withBackground = visible.front().background;
        Layer merged;
        merged.id = NewLayerID(content);
        merged.name = withBackground ? visible.front().name : visible.back().name;
        merged.background = withBackground;
        Raster composite = CompositeOf(content, visible);
        merged.pixels = std::make_shared<const Raster>(
            withBackground ? Opaque(std::move(composite), content) : std::move(composite));
        const int place = withBackground ? 0 : top;

        // The list is rebuilt with the hidden layers in order and the merged layer at place. For
        // example, [Bg, A hidden, B] becomes [merged Bg, A] with target 0, and [A, B hidden, C]
        // becomes [B, merged] with target 1.
        std::vector<Layer> layers;
        for (int i = 0; i < static_cast<int>(content.layers.size()); ++i) {
            if (i == place) {
                content.targetLayer = static_cast<int>(layers.size());
                layers.push_back(merged);
            } else if (!content.layers[i].visible) {
                layers.push_back(content.layers[i]);
            }
        }
        content.layers = std::move(layers);
    });
}

void MergeDown(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = WorkableDocument(host, parameters, "Merge Down");
    const int upper = document.content.targetLayer;
    // at() throws if the target index is out of range; index 0 has nothing below it to merge into.
    Check(upper > 0,
        "the layer \"" + document.content.layers.at(upper).name + "\" has no layer below to merge into");
    Check(document.content.layers[upper].visible,
        "the layer \"" + document.content.layers[upper].name
            + "\" is hidden; only a visible layer merges down");

    ChangeDocument(host, document, "Merge Down", [upper](DocumentContent& content) {
        // The upper layer is composited into the lower one's pixels; the lower layer keeps its
        // own name, opacity, blend mode, mask and visibility.
        Layer& lower = content.layers[upper - 1];
        // The lower layer's opacity, blend mode, visibility and mask are reset on a copy, so the
        // composite starts from its raw pixels, and only the upper layer's own settings act on the
        // result.
        Layer base = lower;
        base.opacity = 100.0;
        base.blendMode = 0;
        base.visible = true;
        base.mask = nullptr;
        Raster composite = CompositeOf(content, {base, content.layers[upper]});
        lower.pixels = std::make_shared<const Raster>(
            lower.background ? Opaque(std::move(composite), content) : std::move(composite));
        // The upper layer is erased after the lower one's pixels have been replaced, and the
        // target moves down to the merged layer.
        content.layers.erase(content.layers.begin() + upper);
        content.targetLayer = upper - 1;
    });
}

} // namespace platform
