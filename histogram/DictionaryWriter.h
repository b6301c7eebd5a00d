// Publishing the histogram reader's measurements in the registry entry "NVDictionary".
#pragma once

#include "HiddenData.h"
#include "PISDK.h"

// Registers the dictionary anew: this run's entries first, in request order, then the
// objects of the previous dictionary whose names this run did not produce, in their old
// order. The host's answer to registering it.
PIErr WriteDictionaryEntries(const HiddenData& entries);
