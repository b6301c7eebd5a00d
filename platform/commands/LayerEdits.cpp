// Layers: select, duplicate, make, turn into the background, delete, set properties, move.
#include "BlendModes.h"
#include "CommandParameters.h"
#include "PITerms.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <optional>

namespace platform {
namespace {

// A resolved layer: the document is held by reference, so edits through it reach that document,
// and position is an index read before any change, so it stops naming the same layer once layers
// are inserted or erased.
struct NamedLayer {
    Document& document;
    int position; // index into content.layers
};

// The layer the reference names (the target layer when it is empty), and its document; key
// names the parameter in messages.
NamedLayer ReferencedLayer(Host& host, const ActionReference& reference, uint32_t key = keyNull)
{
    Document& document = ReferencedDocument(host, reference);
    // Only the first element of the reference is read; any further elements are ignored here.
    const ReferenceElement element
        = reference.elements.empty() ? ClassElement(classLayer) : reference.elements.front();
    // References to channels or other classes are rejected before ResolveLayer sees them; with the
    // default key the message names keyNull.
    Check(element.desiredClass == classLayer,
        "the parameter \"" + IdentifierText(key)
            + "\" must name a layer (class \"Lyr \"), not an object of class \""
            + IdentifierText(element.desiredClass) + "\"");
    return {document, ResolveLayer(document, element)};
}

// What a layer object (class Lyr) sets; each property only when given.
struct LayerSettings {
    // Every field is optional, so ApplyTo can leave each unset property at the layer's current
    // value.
    std::optional<std::string> name;
    std::optional<double> opacity;
    std::optional<uint32_t> blendMode;
    std::optional<bool> visible;

    // SetLayerProperties uses this to reject a "to" object that would change nothing.
    bool Empty() const { return !name && !opacity && !blendMode && !visible; }
    void ApplyTo(Layer& layer) const
    {
        layer.name = name.value_or(layer.name);
        layer.opacity = opacity.value_or(layer.opacity);
        layer.blendMode = blendMode.value_or(layer.blendMode);
        layer.visible = visible.value_or(layer.visible);
    }
};

LayerSettings ReadLayerSettings(const ActionDescriptor& object)
{
    // The constructor checks name, opacity and visibility against the layer class declaration and
    // throws before any field is filled; the mode is read separately below because it is an
    // enumerated value checked against the blend modes.
    const CheckedParameters values(object, ParametersOf(classLayer));
    LayerSettings settings;
    if (values.Has(keyName))
        settings.name = values.Text(keyName);
    if (values.Has(keyOpacity))
        settings.opacity = values.Number(keyOpacity);
    if (const Enumerated* mode = OptionalTyped<Enumerated>(object, keyMode)) {
        Check(mode->type == typeBlendMode && IsBlendMode(mode->value),
            "the layer mode \"" + IdentifierText(mode->type) + "\" / \"" + IdentifierText(mode->value)
                + "\" is not a blend mode; \"BlnM\" takes " + BlendModeNames());
        settings.blendMode = mode->value;
    }
    if (values.Has(keyVisible))
        settings.visible = values.Flag(keyVisible);
    return settings;
}

// A new empty layer of the content: fully transparent.
Layer TransparentLayer(const DocumentContent& content)
{
    // The new layer gets its own ID and a "Layer" name that UnusedName keeps apart from the
    // existing layer names; its raster has one channel per colour channel plus one for alpha.
    Layer layer;
    layer.id = NewLayerID(content);
    layer.name = UnusedName("Layer", LayerNames(content));
    layer.pixels
        = std::make_shared<const Raster>(content.width, content.height, ColorChannels(content.mode) + 1);
    return layer;
}

// Where the target goes when the layer at `from` moves to `to`.
int TargetAfterMove(int target, int from, int to)
{
    // Example with five layers: target 2 and a move from 0 to 3 gives 1, because erasing index 0
    // shifts the target down and the insertion lands above it; target 2 and a move from 4 to 1
    // gives 3, because the insertion lands at or below the target.
    if (target == from)
        return to;
    if (from < target && to >= target)
        return target - 1;
    if (from > target && to <= target)
        return target + 1;
    return target;
}

} // namespace

void SelectLayer(Host& host, const ActionDescriptor& parameters)
{
    const NamedLayer named = ReferencedLayer(host, TargetReference(parameters));
    Document& document = named.document;
    const int position = named.position;
    const bool makeVisible = CheckedParameters(parameters, ParametersOf(eventSelect)).Flag(keyMakeVisible);
    // Showing a hidden layer changes what the image looks like, so that case goes through
    // ChangeDocument and gets a history state, with the new target set inside the same change.
    if (makeVisible && !document.content.layers[position].visible) {
        ChangeDocument(host, document, "Show Layer", [position](DocumentContent& content) {
            content.layers[position].visible = true;
            content.targetLayer = position;
            content.targetChannel = -1;
        });
        return;
    }
    // Choosing the target changes no pixels: no history state.
    document.content.targetLayer = position;
    document.content.targetChannel = -1;
}

// The copy goes directly above its source and becomes the target; for example, duplicating the
// background of [Background, A] gives [Background, "Background copy", A] with target 1.
void DuplicateLayer(Host& host, const ActionDescriptor& parameters)
{
    const NamedLayer named = ReferencedLayer(host, TargetReference(parameters));
    Document& document = named.document;
    const int position = named.position;
    const CheckedParameters values(parameters, ParametersOf(eventDuplicate));
    RequireWorkableDocument(document, "Duplicate Layer");
    ChangeDocument(host, document, "Duplicate Layer", [&, position](DocumentContent& content) {
        Layer copy = content.layers[position];
        copy.id = NewLayerID(content);
        copy.name = values.Has(keyName) ? values.Text(keyName) : copy.name + " copy";
        // A background copy becomes an ordinary layer, and its alpha is made opaque so it looks
        // the same as its source; a copy that is not a background shares its source's const
        // raster.
        if (copy.background) {
            copy.background = false;
            if (copy.pixels)
                copy.pixels = std::make_shared<const Raster>(WithOpaqueAlpha(*copy.pixels));
        }
        content.layers.insert(content.layers.begin() + position + 1, std::move(copy));
        content.targetLayer = position + 1;
        content.targetChannel = -1;
    });
}

void MakeLayer(Host& host, const ActionDescriptor& parameters)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    LayerSettings settings;
    if (parameters.Has(keyUsing))
        settings = ReadLayerSettings(*RequiredObject(parameters, keyUsing, {classLayer}).descriptor);
    // keyBelow places the new layer at the target's own index, which pushes the target up one;
    // otherwise the new layer goes at target + 1. For example, with target 2 the new layer lands
    // at 2 or at 3.
    const bool underTarget = CheckedParameters(parameters, ParametersOf(eventMake)).Flag(keyBelow);
    RequireWorkableDocument(document, "New Layer");
    // The target is read before the change, and at() throws if it is out of range, before any
    // history state is made.
    const int target = document.content.targetLayer;
    // The background stays at index 0, so inserting at its own index would put the new layer under
    // it.
    Check(!underTarget || !document.content.layers.at(target).background,
        "no layer can go below the background layer");

    ChangeDocument(host, document, "New Layer", [&](DocumentContent& content) {
        Layer layer = TransparentLayer(content);
        settings.ApplyTo(layer);
        const int position = underTarget ? target : target + 1;
        content.layers.insert(content.layers.begin() + position, std::move(layer));
        content.targetLayer = position;
        content.targetChannel = -1;
    });
}

void MakeBackgroundFromLayer(Host& host, const ActionDescriptor& parameters)
{
    const NamedLayer named = ReferencedLayer(host, Required<ActionReference>(parameters, keyUsing), keyUsing);
    Document& document = named.document;
    const int position = named.position;
    Check(!HasBackground(document.content), "\"" + document.title + "\" already has a background layer");
    RequireWorkableDocument(document, "Background From Layer");

    // The background keeps the source layer's ID and moves to index 0; for example, [A, B, C] with
    // C chosen becomes [C's background, A, B] with target 0.
    ChangeDocument(host, document, "Background From Layer", [position](DocumentContent& content) {
        // The layer as it shows on its own (opacity and mask applied) over white.
        Layer shown = content.layers[position];
        // Forcing visibility and blend mode 0 on a copy lets a hidden layer still give its pixels,
        // and leaves the layer in the list unchanged until it is erased.
        shown.visible = true;
        shown.blendMode = 0;
        Layer background;
        background.id = shown.id;
        background.name = "Background";
        background.background = true;
        background.pixels = std::make_shared<const Raster>(Opaque(CompositeOf(content, {shown}), content));
        content.layers.erase(content.layers.begin() + position);
        content.layers.insert(content.layers.begin(), std::move(background));
        content.targetLayer = 0;
        content.targetChannel = -1;
    });
}

void DeleteLayer(Host& host, const ActionDescriptor& parameters)
{
    const NamedLayer named = ReferencedLayer(host, TargetReference(parameters));
    Document& document = named.document;
    const int position = named.position;
    // Deleting the only layer is refused. The target index is then remapped by TargetAfterRemoval,
    // and the target channel is left as it was.
    Check(document.content.layers.size() > 1,
        "\"" + document.content.layers[position].name + "\" is the only layer of \"" + document.title
            + "\"; the last layer cannot be deleted");
    ChangeDocument(host, document, "Delete Layer", [position](DocumentContent& content) {
        content.layers.erase(content.layers.begin() + position);
        content.targetLayer = TargetAfterRemoval(content.targetLayer, position);
    });
}

void SetLayerProperties(Host& host, const ActionDescriptor& parameters)
{
    const NamedLayer named = ReferencedLayer(host, TargetReference(parameters));
    Document& document = named.document;
    const int position = named.position;
    const LayerSettings settings
        = ReadLayerSettings(*RequiredObject(parameters, keyTo, {classLayer}).descriptor);
    Check(!settings.Empty(), "the layer object under \"T   \" sets nothing; give Nm, Opct, Md or Vsbl");
    // This reference is used only for the check below; the change itself works on the content
    // passed to the lambda.
    const Layer& layer = document.content.layers[position];
    // A background may still be renamed or hidden, but it takes only opacity 100 and the normal
    // blend mode; any other value is refused before the change.
    Check(!layer.background
            || ((!settings.opacity || *settings.opacity == 100.0)
                && (!settings.blendMode || *settings.blendMode == enumNormal)),
        "the background layer is opaque and normal: it takes no other opacity or blend mode");
    ChangeDocument(host, document, "Layer Properties",
        [&, position](DocumentContent& content) { settings.ApplyTo(content.layers[position]); });
}

void MoveLayer(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const NamedLayer named = ReferencedLayer(host, TargetReference(parameters));
    Document& document = named.document;
    const int position = named.position;
    const ActionReference& to = Required<ActionReference>(parameters, keyTo);
    Check(!to.elements.empty() && to.elements.front().desiredClass == classLayer,
        "the parameter \"T   \" must name a layer place (class \"Lyr \")");
    const DocumentContent& content = document.content;
    Check(!content.layers[position].background, "the background layer cannot move");

    const ReferenceElement& where = to.elements.front();
    // When a background exists, index 0 is out of reach, so no layer can move under it.
    const int lowest = HasBackground(content) ? 1 : 0;
    const int highest = static_cast<int>(content.layers.size()) - 1;
    const bool ordinal = where.form == formEnumerated && where.enumerated.type == typeOrdinal;
    int destination = -1;
    if (where.form == formIndex)
        destination = static_cast<int>(where.number) - LayerItemIndex(content, 0);
    else if (ordinal && where.enumerated.value == enumFront)
        destination = highest;
    else if (ordinal && where.enumerated.value == enumBack)
        destination = lowest;
    else if (ordinal && where.enumerated.value == enumNext)
        destination = position + 1;
    else if (ordinal && where.enumerated.value == enumPrevious)
        destination = position - 1;
    else
        throw CommandError(piParamErr, "a layer moves to an index or to the ordinal Frnt, Bckd, Nxt or Prvs");
    // The message gives the allowed range in item indices, the same form that the index reference
    // uses.
    Check(destination >= lowest && destination <= highest,
        "the layer \"" + content.layers[position].name + "\" cannot move there: the layers it can take lie "
            + std::to_string(LayerItemIndex(content, lowest)) + " to "
            + std::to_string(LayerItemIndex(content, highest)));

    ChangeDocument(host, document, "Layer Order", [&, position, destination](DocumentContent& moved) {
        // The destination counts in the list after the erase. For example, moving A in [Bg, A, B,
        // C] to the front erases it to give [Bg, B, C], then inserts it at 3 to give [Bg, B, C,
        // A].
        Layer layer = std::move(moved.layers[position]);
        moved.layers.erase(moved.layers.begin() + position);
        moved.layers.insert(moved.layers.begin() + destination, std::move(layer));
        // The same layer stays targeted, wherever the move shifts it.
        moved.targetLayer = TargetAfterMove(moved.targetLayer, position, destination);
    });
}

} // namespace platform
