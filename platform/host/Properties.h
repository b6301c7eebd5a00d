// What a reference names: the application, a document, a layer, a channel, a history
// state or a snapshot, as a descriptor of its properties; or one property of it.
#pragma once

#include "ActionValues.h"
#include "Document.h"

namespace platform {

class Host;

// The descriptor of the object the reference names, or, when its first element is a
// property, a descriptor with that one property. Throws CommandError.
ActionDescriptor ReadReference(Host& host, const ActionReference& reference);

// The document a reference names, or the document containing what it names (the front
// document when it names none). Throws CommandError.
Document& ReferencedDocument(Host& host, const ActionReference& reference);

// Resolving single elements, for the commands.
Document& ResolveDocument(Host& host, const ReferenceElement& element);
// Index into content.layers of the layer element names.
int ResolveLayer(const Document& document, const ReferenceElement& element);

} // namespace platform
