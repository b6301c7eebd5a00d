// setd on the selection: select all, deselect, or load a channel as the selection.
#include "Composite.h"
#include "PITerms.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <algorithm>

namespace platform {
namespace {

// The composite's brightness as a soft selection: gray, or the luma of RGB, of the visible
// layers as they show over white.
Raster CompositeLuminosity(const DocumentContent& content)
{
    const Raster composite = Opaque(CompositeOf(content, content.layers), content);
    // A grayscale composite has only its gray channel, so it is already the brightness; only RGB
    // needs the luma step.
    if (content.mode == ColorMode::Grayscale)
        return composite;
    // The luma is quantized at the document's depth after conversion; the grayscale branch skips
    // this step.
    Raster gray = RGBToGray(composite, false);
    Quantize(gray, content.depth);
    return gray;
}

// What SetSelection installs: the name of the history state the change is recorded under, and the
// pixels that become content.selection.
struct NewSelection {
    std::string stateName;
    Pixels pixels; // null: deselected
};

NewSelection SelectionFromChannel(const Document& document, const ReferenceElement& channel)
{
    const DocumentContent& content = document.content;
    // Only class Chnl is accepted; any other class is a parameter error raised by Check.
    Check(channel.desiredClass == classChannel,
        "the selection is loaded from a channel (class \"Chnl\"), not from an object of class \""
            + IdentifierText(channel.desiredClass) + "\"");
    // Either RGB or Gry loads the composite's brightness whatever the document's mode, so Gry on
    // an RGB document still gives its luma.
    const bool composite = channel.form == formEnumerated && channel.enumerated.type == typeChannel
        && (channel.enumerated.value == enumRGB || channel.enumerated.value == enumGray);
    if (composite)
        return {"Load Selection", std::make_shared<const Raster>(CompositeLuminosity(content))};
    if (channel.form == formName) {
        // An exact name match is required, and the first alpha channel with that name is used when
        // names repeat.
        const auto found = std::find_if(content.channels.begin(), content.channels.end(),
            [&channel](const Channel& alpha) { return alpha.name == channel.name; });
        if (found == content.channels.end())
            throw CommandError(piNoSuchObjectErr,
                "there is no alpha channel named \"" + channel.name + "\" in \"" + document.title + "\"");
        // An alpha channel's pixels are used directly, with none of the opaque-composite and
        // quantizing steps of the composite branch.
        return {"Load Selection", found->pixels};
    }
    // Other forms of the channel element, such as index or identifier, or other enumerations, end
    // here.
    throw CommandError(piParamErr,
        "the selection is loaded from the composite (Chnl / RGB or Gry) or an alpha channel by name");
}

} // namespace

void SetSelection(Host& host, const ActionDescriptor& parameters)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    const ActionValue* to = parameters.Find(keyTo);
    if (to == nullptr)
        throw CommandError(piKeyNotFoundErr, "the parameter \"T   \" is missing");
    RequireWorkableDocument(document, "Set Selection");

    NewSelection selection;
    // EnumeratedValue accepts only Ordn / Al and Ordn / None. Al fills a one-channel raster of the
    // document's size with 1.0, a full selection.
    if (std::holds_alternative<Enumerated>(*to)) {
        const uint32_t which = EnumeratedValue(parameters, keyTo, typeOrdinal, {enumAll, enumNone});
        selection = which == enumNone
            ? NewSelection {"Deselect", nullptr}
            : NewSelection {"Select All",
                std::make_shared<const Raster>(document.content.width, document.content.height, 1, 1.0f)};
    } else if (const ActionReference* channel = std::get_if<ActionReference>(to);
               channel && !channel->elements.empty()) {
        // Only the reference's first element is read.
        selection = SelectionFromChannel(document, channel->elements.front());
    } else {
        throw CommandError(piWrongTypeErr,
            "the parameter \"T   \" must be Ordn / Al, Ordn / None or a reference to a channel");
    }
    // Each outcome becomes one document change named by stateName; the callback replaces only
    // content.selection.
    ChangeDocument(host, document, selection.stateName,
        [&selection](DocumentContent& content) { content.selection = selection.pixels; });
}

} // namespace platform
