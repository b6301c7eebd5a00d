// The layers area: Mk, Dlt and setd sent to the handler of what they name, and the
// registration of these with move, CpyM, past and Prge.
#include "Commands.h"
#include "PITerms.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

namespace platform {
namespace {

[[noreturn]] void CannotDo(const char* verb, const ReferenceElement& element)
{
    throw CommandError(piParamErr,
        std::string("cannot ") + verb + " objects of class \"" + IdentifierText(element.desiredClass) + "\"");
}

ReferenceElement RequiredTarget(const ActionDescriptor& parameters, const char* event)
{
    const ActionReference target = TargetReference(parameters);
    if (target.elements.empty())
        throw CommandError(
            piKeyNotFoundErr, std::string(event) + " needs \"null\": a reference to what it acts on");
    return target.elements.front();
}

// A layer, the background from a layer, a snapshot; with "Nw  ", an alpha channel (an object)
// or a layer mask (the class Chnl).
void Make(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    if (const ActionValue* made = parameters.Find(keyNew)) {
        if (std::holds_alternative<ClassValue>(*made))
            return MakeLayerMask(host, parameters);
        return MakeAlphaChannel(host, parameters);
    }
    const ReferenceElement element = RequiredTarget(parameters, "Mk");
    if (element.desiredClass == classLayer)
        return MakeLayer(host, parameters);
    if (element.desiredClass == classBackgroundLayer)
        return MakeBackgroundFromLayer(host, parameters);
    if (element.desiredClass == classSnapshot)
        return MakeSnapshot(host, parameters);
    CannotDo("make", element);
}

void Delete(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const ReferenceElement element = RequiredTarget(parameters, "Dlt");
    if (element.desiredClass == classLayer)
        return DeleteLayer(host, parameters);
    if (element.desiredClass == classChannel)
        return DeleteChannel(host, parameters);
    if (element.desiredClass == classSnapshot)
        return DeleteSnapshot(host, parameters);
    CannotDo("delete", element);
}

// Layer properties; the properties fsel (the selection), FrgC and BckC (colours),
// "colorSettings" and "interfacePrefs" (application settings).
void Set(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const ReferenceElement element = RequiredTarget(parameters, "setd");
    if (element.form != formProperty) {
        if (element.desiredClass == classLayer)
            return SetLayerProperties(host, parameters);
        CannotDo("set", element);
    }
    const uint32_t property = element.property;
    if (property == keySelection)
        return SetSelection(host, parameters);
    if (property == keyForegroundColor || property == keyBackgroundColor)
        return SetColor(host, parameters);
    if (property == StringIDToTypeID("colorSettings") || property == StringIDToTypeID("interfacePrefs"))
        return SetApplicationSettings(host, parameters);
    throw CommandError(piParamErr, "cannot set the property \"" + IdentifierText(property) + "\"");
}

} // namespace

void AddLayerCommands(Host& host)
{
    host.AddCommand(eventMake, Make);
    host.AddCommand(eventDelete, Delete);
    host.AddCommand(eventSet, Set);
    host.AddCommand(eventMove, MoveLayer);
    host.AddCommand(eventCopyMerged, CopyMerged);
    host.AddCommand(eventPaste, Paste);
    host.AddCommand(eventPurge, Purge);
}

} // namespace platform
