// Commands on whole documents: bring one to the front, duplicate it, close it.
#include "CommandSupport.h"
#include "Commands.h"
#include "Composite.h"
#include "Host.h"
#include "ImageFile.h"
#include "Properties.h"

namespace platform {

namespace {

constexpr uint32_t kName = FourCharCode("Nm  ");
constexpr uint32_t kDocumentID = FourCharCode("DocI");
constexpr uint32_t kDocument = FourCharCode("Dcmn");
constexpr uint32_t kLayer = FourCharCode("Lyr ");

// The document the command's target names, or the front one.
Document& TargetDocument(Host& host, const ActionDescriptor& parameters)
{
    return ReferencedDocument(host, Target(parameters));
}

// First element of the target, or a class element of defaultClass when there is none.
ReferenceElement TargetElement(const ActionDescriptor& parameters, uint32_t defaultClass)
{
    const ActionReference target = Target(parameters);
    if (!target.elements.empty())
        return target.elements.front();
    ReferenceElement element;
    element.desiredClass = defaultClass;
    return element;
}

// A document target is brought to the front by its ID. A layer target becomes the target layer of
// the document that the whole reference names, so the layer is resolved within that document. Any
// other class fails with piParamErr.
void Select(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    const ReferenceElement element = TargetElement(parameters, kDocument);
    if (element.desiredClass == kDocument) {
        host.BringToFront(ResolveDocument(host, element).id);
        return;
    }
    if (element.desiredClass == kLayer) {
        Document& document = TargetDocument(host, parameters);
        document.content.targetLayer = ResolveLayer(document, element);
        return;
    }
    throw CommandError(
        piParamErr, "cannot select objects of class \"" + IdentifierText(element.desiredClass) + "\"");
}

void Duplicate(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor& result)
{
    // Only whole documents can be duplicated. The copy keeps the source's EXIF data and either its
    // layers or, when Mrgd is true, their merged result.
    const ReferenceElement element = TargetElement(parameters, kDocument);
    if (element.desiredClass != kDocument)
        throw CommandError(piParamErr,
            "cannot duplicate objects of class \"" + IdentifierText(element.desiredClass) + "\" yet");
    const Document& source = ResolveDocument(host, element);
    Document copy;
    // The title defaults to the source title with " copy" added, so "Photo" becomes "Photo copy".
    copy.title = Optional<std::string>(parameters, kName, source.title + " copy");
    copy.exifData = source.exifData;
    copy.exifText = source.exifText;
    copy.content
        = Optional(parameters, FourCharCode("Mrgd"), false) ? MergedContent(source.content) : source.content;
    copy.snapshots = {};
    // The copy's new ID is answered under DocI.
    const Document& added = host.AddDocument(std::move(copy), "Duplicate");
    result.Put(kDocumentID, int32_t {added.id});
}

void Close(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = TargetDocument(host, parameters);
    // Saves only when Svng is the enumerated value Ys. With no Svng, or any other value, the
    // document closes without saving.
    const auto saving = parameters.Get<Enumerated>(FourCharCode("Svng"));
    if (saving != nullptr && saving->value == FourCharCode("Ys  ")) {
        if (document.path.empty())
            throw CommandError(
                piParamErr, "\"" + document.title + "\" has never been saved; save it to a file first");
        // A SaveImage failure becomes piIOErr carrying its message. The close below is then not
        // reached, so the document stays open.
        try {
            SaveImage(document, document.path);
        } catch (const std::exception& error) {
            throw CommandError(piIOErr, error.what());
        }
    }
    // Closing also ends any history suspensions of this document and moves the front to another
    // document.
    host.CloseDocument(document.id);
}

} // namespace

void AddDocumentCommands(Host& host)
{
    host.AddCommand(FourCharCode("slct"), Select);
    host.AddCommand(FourCharCode("Dplc"), Duplicate);
    host.AddCommand(FourCharCode("Cls "), Close);
}

} // namespace platform
