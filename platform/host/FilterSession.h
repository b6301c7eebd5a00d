// Playing a filter plug-in on a document: the filter record, the pixels it asks for
// through advanceState, and the channel ports it reads tiles through. Filters read;
// on this platform they never change the document.
#pragma once

#include "ActionValues.h"
#include "Document.h"
#include "Plugin.h"

#include <memory>

namespace platform {

class Host;

PIErr PlayFilter(Host& host, Plugin& plugin, Document& document, const ActionDescriptor* parameters,
    PIDialogPlayOptions options, std::unique_ptr<ActionDescriptor>* result);

} // namespace platform
