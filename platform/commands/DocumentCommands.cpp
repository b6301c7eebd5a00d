// Commands on whole documents: select (and the dispatch of select to layers, snapshots and
// tools), duplicate, close and clear the history; the registration of the documents area.
#include "CommandParameters.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "Composite.h"
#include "Host.h"
#include "PITerms.h"
#include "Properties.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

namespace platform {

namespace {

// Dispatches on the class of the referenced element: a document is brought to the front, a layer,
// snapshot or tool goes to its own handler, and any other class is refused.
void Select(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const ReferenceElement element = TargetElement(parameters, classDocument);
    if (element.desiredClass == classDocument) {
        host.BringToFront(ResolveDocument(host, element).id);
        return;
    }
    if (element.desiredClass == classLayer)
        return SelectLayer(host, parameters);
    if (element.desiredClass == classSnapshot)
        return SelectSnapshot(host, parameters);
    if (IsToolClass(element.desiredClass))
        return SelectTool(host, parameters);
    throw CommandError(
        piParamErr, "cannot select objects of class \"" + IdentifierText(element.desiredClass) + "\"");
}

// Duplicates a layer through its own handler, or a document into a new one added to the host under
// the state name Duplicate.
void Duplicate(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor& result)
{
    const ReferenceElement element = TargetElement(parameters, classDocument);
    if (element.desiredClass == classLayer)
        return DuplicateLayer(host, parameters);
    if (element.desiredClass != classDocument)
        throw CommandError(
            piParamErr, "cannot duplicate objects of class \"" + IdentifierText(element.desiredClass) + "\"");
    const Document& source = ResolveDocument(host, element);
    const CheckedParameters values(parameters, ParametersOf(eventDuplicate));
    // Fields not set below, such as the path, keep the values of a newly made Document.
    Document copy;
    // Without keyName the title gains a suffix: a source titled Photo gives Photo copy.
    copy.title = values.Has(keyName) ? values.Text(keyName) : source.title + " copy";
    copy.exifData = source.exifData;
    copy.exifText = source.exifText;
    copy.xmpPacket = source.xmpPacket;
    copy.iptcData = source.iptcData;
    // With keyMerged set, the copy holds the source's merged content; otherwise the source content
    // is copied whole.
    copy.content = values.Flag(keyMerged) ? MergedContent(source.content) : source.content;
    const Document& added = host.AddDocument(std::move(copy), "Duplicate");
    // The new document's id is returned under keyDocumentID, so later commands can refer to it.
    result.Put(keyDocumentID, int32_t {added.id});
}

void Close(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    // Only an enumerated keySaving with the value enumYes writes the file; an absent or other
    // value closes without saving.
    const auto saving = parameters.Get<Enumerated>(keySaving);
    if (saving != nullptr && saving->value == enumYes) {
        // A document with no path is refused before closing, so it stays open.
        if (document.path.empty())
            throw CommandError(
                piParamErr, "\"" + document.title + "\" has never been saved; save it to a file first");
        WriteDocument(document, document.path);
    }
    host.CloseDocument(document.id);
}

// Forgets every history state but the current one; snapshots stay.
void ClearHistory(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    // The reference's first element must name the property keyHistoryStates; any other reference
    // is refused before the document is looked up.
    const ActionReference target = TargetReference(parameters);
    const bool namesHistory = !target.elements.empty() && target.elements.front().form == formProperty
        && target.elements.front().property == keyHistoryStates;
    Check(namesHistory,
        "Cler clears a document's history: \"null\" must name the property \"HsSt\" of the document");
    Document& document = ReferencedDocument(host, target);
    // The current state is moved out before the list is replaced, then becomes its only entry at
    // index 0; with five states and currentState 3, only the state at index 3 remains. at throws
    // std::out_of_range when currentState lies outside the history.
    HistoryState current = std::move(document.history.at(document.currentState));
    document.history = {std::move(current)};
    document.currentState = 0;
}

} // namespace

void AddDocumentCommands(Host& host)
{
    host.AddCommand(eventSelect, Select);
    host.AddCommand(eventDuplicate, Duplicate);
    host.AddCommand(eventClose, Close);
    host.AddCommand(eventSave, SaveDocument);
    host.AddCommand(eventCrop, CropDocument);
    host.AddCommand(eventImageSize, ResizeImage);
    host.AddCommand(eventConvertMode, ConvertMode);
    host.AddCommand(StringIDToTypeID("convertToProfile"), ConvertToProfile);
    host.AddCommand(eventFlattenImage, FlattenImage);
    host.AddCommand(eventMergeVisible, MergeVisible);
    host.AddCommand(eventMergeLayers, MergeDown);
    host.AddCommand(eventClear, ClearHistory);
}

} // namespace platform
