// Measurements kept in the registry entry "NV-Processor" for the rest of an engine run
// (the engine erases the entry when it finishes): one float per domain key.
#pragma once

#include "PISDK.h"

#include <string>

namespace Norvane {

// The stored measurement of the domain with this key; false when there is none.
bool GetStoredMeasurement(DescriptorKeyID key, double* value);
// Adds or replaces the domain's measurement in the entry, creating the entry if need be;
// the host's answer to registering it.
PIErr StoreMeasurement(DescriptorKeyID key, double value);

// Adds a line to the entry's note of the plays made with an edge width that could not be
// measured (-1), which the engine passes on to the user when its run ends.
void NoteUnmeasuredEdgeWidth(const std::string& play);

} // namespace Norvane
