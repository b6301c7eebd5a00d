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
// Layers are numbered from the bottom: the background, when there is one, is index 0 and the
// layers above it 1, 2, ...; without a background the bottom layer is index 1.
// Position (index into content.layers) of the layer the element names: by identifier, index,
// name, offset from the target, ordinal (Trgt, Frnt: the top, Bckd: the bottom, Frst, Lst, Nxt,
// Prvs) or the property Bckg (the background layer).
int ResolveLayer(const Document& document, const ReferenceElement& element);
// Whether the bottom layer is a background.
bool HasBackground(const DocumentContent& content);
// The index by which references name the layer at position in content.layers.
int LayerItemIndex(const DocumentContent& content, int position);

} // namespace platform
