// Small builders for the engine's own plays: references to documents, layers and
// properties, the descriptor that holds a reference under "null", and the silent play.
#pragma once

#include "PIUObjects.h"

#include <cstdint>
#include <string>

// Plays event silently with descriptor (may be null); the host's code.
PIErr PlaySilently(DescriptorEventID event, PIActionDescriptor descriptor);

PIUReference Ordinal(DescriptorClassID desiredClass, DescriptorEnumID ordinal);
PIUReference Property(DescriptorClassID desiredClass, DescriptorKeyID key);
PIUReference LayerIndex(uint32_t index);
PIUReference DocumentByID(int32_t documentID);
PIUReference ByName(DescriptorClassID desiredClass, const char* name);

// A descriptor holding reference under "null".
PIUDescriptor On(const PIUReference& reference);

// Brings the document with that host ID to the front; the host's code.
PIErr SelectDocument(int32_t documentID);

// Runs callback(data) with the host's history of the target document suspended: all it
// changes there becomes one history state named name. The callback's code.
PIErr SuspendHistoryOfTarget(PIHistoryCallback callback, void* data, const std::string& name);
