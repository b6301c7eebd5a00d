// Alpha channels and layer masks: make an alpha channel, add a mask to the target layer,
// delete an alpha channel.
#include "CommandParameters.h"
#include "PITerms.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <algorithm>

namespace platform {
namespace {

// The position in content.channels of the alpha channel the element names.
int ResolveAlphaChannel(const Document& document, const ReferenceElement& element)
{
    const DocumentContent& content = document.content;
    // The ordinal Trgt resolves to content.targetChannel. A value of -1, which DeleteChannel sets,
    // means no alpha channel is targeted and is reported as such.
    const bool ordinalTarget = element.form == formEnumerated && element.enumerated.type == typeOrdinal
        && element.enumerated.value == enumTarget;
    if (ordinalTarget) {
        if (content.targetChannel < 0 || content.targetChannel >= static_cast<int>(content.channels.size()))
            throw CommandError(
                piNoSuchObjectErr, "no alpha channel of \"" + document.title + "\" is targeted");
        return content.targetChannel;
    }
    // By name, the first channel with that exact name is chosen.
    if (element.form == formName) {
        const auto found = std::find_if(content.channels.begin(), content.channels.end(),
            [&element](const Channel& channel) { return channel.name == element.name; });
        if (found == content.channels.end())
            throw CommandError(piNoSuchObjectErr,
                "there is no alpha channel named \"" + element.name + "\" in \"" + document.title + "\"");
        return static_cast<int>(found - content.channels.begin());
    }
    // Any other form, such as an index or an identifier, is refused.
    throw CommandError(piParamErr, "an alpha channel is named by the ordinal Trgt or by its name");
}

// The mask a layer mask starts with.
Raster StartingMask(const DocumentContent& content, uint32_t how)
{
    const bool reveal = how == enumRevealAll || how == enumRevealSelection;
    const bool fromSelection = how == enumRevealSelection || how == enumHideSelection;
    // Without a selection, RevealSelection reveals everything and HideSelection hides everything,
    // like RevealAll and HideAll.
    if (!fromSelection || !content.selection)
        return Raster(content.width, content.height, 1, reveal ? 1.0f : 0.0f);
    Raster mask = *content.selection;
    if (!reveal) {
        // Hiding the selection inverts it. The result is then quantized so the mask holds only the
        // levels of the document's depth.
        for (float& sample : mask.samples)
            sample = 1.0f - sample;
        Quantize(mask, content.depth);
    }
    return mask;
}

} // namespace

void MakeAlphaChannel(Host& host, const ActionDescriptor& parameters)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    const ActionDescriptor& settings = *RequiredObject(parameters, keyNew, {classChannel}).descriptor;
    // How the channel would be shown: checked, though the platform shows no channels.
    EnumeratedValue(settings, keyColorIndicates, typeMaskIndicator, {enumMaskedAreas, enumSelectedAreas},
        enumMaskedAreas);
    if (settings.Has(keyColor))
        ReadRGBColor(*RequiredObject(settings, keyColor, {classRGBColor}).descriptor);
    const CheckedParameters values(settings, ParametersOf(classChannel));
    RequireWorkableDocument(document, "New Channel");

    ChangeDocument(host, document, "New Channel", [&](DocumentContent& content) {
        std::vector<std::string> taken;
        for (const Channel& channel : content.channels)
            taken.push_back(channel.name);
        Channel channel;
        // An explicit "Nm  " is used as given, even if another channel already has that name.
        // Otherwise UnusedName picks a name not yet taken.
        channel.name = values.Has(keyName) ? values.Text(keyName) : UnusedName("Alpha", taken);
        channel.pixels = std::make_shared<const Raster>(content.width, content.height, 1);
        content.channels.push_back(std::move(channel));
        // The new channel, appended last, becomes the target channel.
        content.targetChannel = static_cast<int>(content.channels.size()) - 1;
    });
}

void MakeLayerMask(Host& host, const ActionDescriptor& parameters)
{
    const ClassValue& kind = Required<ClassValue>(parameters, keyNew);
    // Every check runs before ChangeDocument, so refused input leaves the document untouched.
    Check(kind.classID == classChannel, "a layer mask is made with \"Nw  \" = the class Chnl");
    const ActionReference& at = Required<ActionReference>(parameters, keyAt);
    const bool atMask = !at.elements.empty() && at.elements.front().desiredClass == classChannel
        && at.elements.front().form == formEnumerated && at.elements.front().enumerated.value == enumMask;
    Check(atMask, "a layer mask is made at the channel Chnl / Msk (\"At  \")");
    const uint32_t how = EnumeratedValue(parameters, keyUsing, keyUserMask,
        {enumRevealAll, enumHideAll, enumRevealSelection, enumHideSelection});
    Document& document = ReferencedDocument(host, at);
    // The mask goes on the document's target layer; .at throws if targetLayer is out of range.
    const Layer& layer = document.content.layers.at(document.content.targetLayer);
    Check(!layer.background, "the background layer cannot have a layer mask");
    Check(!layer.mask, "the layer \"" + layer.name + "\" already has a layer mask");
    RequireWorkableDocument(document, "Add Layer Mask");

    ChangeDocument(host, document, "Add Layer Mask", [how](DocumentContent& content) {
        content.layers[content.targetLayer].mask = std::make_shared<const Raster>(StartingMask(content, how));
    });
}

void DeleteChannel(Host& host, const ActionDescriptor& parameters)
{
    const ActionReference target = TargetReference(parameters);
    Document& document = ReferencedDocument(host, target);
    // Only the first element of the reference is resolved.
    const int position = ResolveAlphaChannel(document, target.elements.front());
    ChangeDocument(host, document, "Delete Channel", [position](DocumentContent& content) {
        content.channels.erase(content.channels.begin() + position);
        // Keeps targetChannel on the same channel after the erase. For example, with channels A,
        // B, C targeting C (2), deleting A (0) moves the target to 1, which is still C.
        if (content.targetChannel == position)
            content.targetChannel = -1;
        else if (content.targetChannel > position)
            --content.targetChannel;
    });
}

} // namespace platform
