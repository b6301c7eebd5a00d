// Taking the histogram reader's measurements from the registry entry "NVDictionary".
#pragma once

#include "HCData.h"

// Adds every name of the dictionary with its level and its channel (0 for a name
// without one); objects without a name or a level are skipped. Nothing without the entry.
void ReadNVDictionary(HCData* data);
