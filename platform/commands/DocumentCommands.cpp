// Commands on whole documents: select (and the dispatch of select to layers, snapshots and
// tools), duplicate, close and clear the history; the registration of the documents area.
#include "CommandSupport.h"
#include "Commands.h"
#include "Composite.h"
#include "Host.h"
#include "Properties.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

namespace platform {

namespace {

constexpr uint32_t kName = FourCharCode("Nm  ");
constexpr uint32_t kDocumentID = FourCharCode("DocI");
constexpr uint32_t kDocument = FourCharCode("Dcmn");
constexpr uint32_t kLayer = FourCharCode("Lyr ");
constexpr uint32_t kSnapshot = FourCharCode("SnpS");

void Select(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const ReferenceElement element = TargetElement(parameters, kDocument);
    if (element.desiredClass == kDocument) {
        host.BringToFront(ResolveDocument(host, element).id);
        return;
    }
    if (element.desiredClass == kLayer)
        return SelectLayer(host, parameters);
    if (element.desiredClass == kSnapshot)
        return SelectSnapshot(host, parameters);
    if (IsToolClass(element.desiredClass))
        return SelectTool(host, parameters);
    throw CommandError(
        piParamErr, "cannot select objects of class \"" + IdentifierText(element.desiredClass) + "\"");
}

void Duplicate(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor& result)
{
    const ReferenceElement element = TargetElement(parameters, kDocument);
    if (element.desiredClass == kLayer)
        return DuplicateLayer(host, parameters);
    if (element.desiredClass != kDocument)
        throw CommandError(
            piParamErr, "cannot duplicate objects of class \"" + IdentifierText(element.desiredClass) + "\"");
    const Document& source = ResolveDocument(host, element);
    const std::string* name = OptionalTyped<std::string>(parameters, kName);
    const bool* merged = OptionalTyped<bool>(parameters, FourCharCode("Mrgd"));
    Document copy;
    copy.title = name != nullptr ? *name : source.title + " copy";
    copy.exifData = source.exifData;
    copy.exifText = source.exifText;
    copy.xmpPacket = source.xmpPacket;
    copy.iptcData = source.iptcData;
    copy.content = merged != nullptr && *merged ? MergedContent(source.content) : source.content;
    const Document& added = host.AddDocument(std::move(copy), "Duplicate");
    result.Put(kDocumentID, int32_t {added.id});
}

void Close(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    const auto saving = parameters.Get<Enumerated>(FourCharCode("Svng"));
    if (saving != nullptr && saving->value == FourCharCode("Ys  ")) {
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
    const ActionReference target = TargetReference(parameters);
    const bool namesHistory = !target.elements.empty() && target.elements.front().form == formProperty
        && target.elements.front().property == FourCharCode("HsSt");
    Check(namesHistory,
        "Cler clears a document's history: \"null\" must name the property \"HsSt\" of the document");
    Document& document = ReferencedDocument(host, target);
    HistoryState current = std::move(document.history.at(document.currentState));
    document.history = {std::move(current)};
    document.currentState = 0;
}

} // namespace

void AddDocumentCommands(Host& host)
{
    host.AddCommand(FourCharCode("slct"), Select);
    host.AddCommand(FourCharCode("Dplc"), Duplicate);
    host.AddCommand(FourCharCode("Cls "), Close);
    host.AddCommand(FourCharCode("save"), SaveDocument);
    host.AddCommand(FourCharCode("Crop"), CropDocument);
    host.AddCommand(FourCharCode("ImgS"), ResizeImage);
    host.AddCommand(FourCharCode("CnvM"), ConvertMode);
    host.AddCommand(StringIDToTypeID("convertToProfile"), ConvertToProfile);
    host.AddCommand(FourCharCode("FltI"), FlattenImage);
    host.AddCommand(FourCharCode("MrgV"), MergeVisible);
    host.AddCommand(FourCharCode("Mrg2"), MergeDown);
    host.AddCommand(FourCharCode("Cler"), ClearHistory);
}

} // namespace platform
