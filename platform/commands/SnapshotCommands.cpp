// Snapshots: named copies of a document's content, made, brought back and deleted.
#include "CommandParameters.h"
#include "PITerms.h"
#include "Properties.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <algorithm>

namespace platform {
namespace {

// The position in document.snapshots of the snapshot the element names: by name (the first of
// that name) or by index from 1.
int ResolveSnapshot(const Document& document, const ReferenceElement& element)
{
    // The count is used only for the bounds of the index form.
    const int count = static_cast<int>(document.snapshots.size());
    if (element.form == formName) {
        const auto found = std::find_if(document.snapshots.begin(), document.snapshots.end(),
            [&element](const Snapshot& snapshot) { return snapshot.name == element.name; });
        // Names need not be unique, since MakeSnapshot stores a given name as is, so the first
        // match wins.
        if (found != document.snapshots.end())
            return static_cast<int>(found - document.snapshots.begin());
        throw CommandError(piNoSuchObjectErr,
            "there is no snapshot named \"" + element.name + "\" in \"" + document.title + "\"");
    }
    if (element.form == formIndex) {
        // Indexes count from 1: with three snapshots, 3 gives position 2, while 0 and 4 fail. The
        // count is cast because element.number is unsigned.
        if (element.number >= 1 && element.number <= static_cast<uint32_t>(count))
            return static_cast<int>(element.number) - 1;
        throw CommandError(piNoSuchObjectErr,
            "there is no snapshot with index " + std::to_string(element.number) + " in \"" + document.title
                + "\"");
    }
    // Any other form, such as identifier or enumerated, is refused.
    throw CommandError(piParamErr, "a snapshot is named by its name or its index");
}

struct NamedSnapshot {
    Document& document;
    int position;
};

NamedSnapshot ReferencedSnapshot(Host& host, const ActionDescriptor& parameters)
{
    const ActionReference target = TargetReference(parameters);
    Document& document = ReferencedDocument(host, target);
    // The same reference yields both: ReferencedDocument finds the document from it, and its first
    // element names the snapshot.
    return {document, ResolveSnapshot(document, target.elements.front())};
}

} // namespace

void SelectSnapshot(Host& host, const ActionDescriptor& parameters)
{
    const NamedSnapshot named = ReferencedSnapshot(host, parameters);
    const Snapshot& snapshot = named.document.snapshots[named.position];
    // The whole content is replaced by the snapshot's content as one history change named after
    // the snapshot. The snapshot itself stays in the list.
    ChangeDocument(host, named.document, snapshot.name,
        [&snapshot](DocumentContent& content) { content = snapshot.content; });
}

void MakeSnapshot(Host& host, const ActionDescriptor& parameters)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    // "From" is optional; when present, it must be the current-history-state property, else Check
    // throws piParamErr.
    if (const ActionReference* from = OptionalTyped<ActionReference>(parameters, keyFrom)) {
        const bool current = !from->elements.empty() && from->elements.front().form == formProperty
            && from->elements.front().property == keyCurrentHistoryState;
        Check(current,
            "a snapshot is made from the current history state (\"From\" = the property CrnH of HstS)");
    }
    // The result is discarded: the call only checks that "Using", when given, is the full
    // document.
    EnumeratedValue(parameters, keyUsing, classHistoryState, {enumFullDocument}, enumFullDocument);
    // The parameters are checked against those of the make event before any name is read.
    const CheckedParameters values(parameters, ParametersOf(eventMake));
    // These names feed UnusedName: with "Snapshot 1" and "Snapshot 3" taken, an unnamed snapshot
    // becomes "Snapshot 2".
    std::vector<std::string> taken;
    for (const Snapshot& snapshot : document.snapshots)
        taken.push_back(snapshot.name);
    // A snapshot is no change of the document: no history state.
    document.snapshots.push_back(Snapshot {
        values.Has(keyName) ? values.Text(keyName) : UnusedName("Snapshot", taken), document.content});
}

void DeleteSnapshot(Host& host, const ActionDescriptor& parameters)
{
    const NamedSnapshot named = ReferencedSnapshot(host, parameters);
    // Deleting goes around ChangeDocument, so, as with making, no history state is recorded.
    named.document.snapshots.erase(named.document.snapshots.begin() + named.position);
}

} // namespace platform
