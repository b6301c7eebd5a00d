/*
 * Keeps stored measurements and edge-width notes in one host registry entry, a descriptor keyed by
 * domain key. Each write reads the whole entry, changes one key and registers it again, so other
 * keys survive.
 */
#include "StoredMeasurements.h"

#include "PIUGetInfo.h"

namespace Norvane {

namespace {

constexpr const char* kEntry = "NV-Processor";

} // namespace

bool GetStoredMeasurement(DescriptorKeyID key, double* value)
{
    PIUDescriptor entry;
    return sPSRegistry->Get(kEntry, entry.Out()) == piNoErr
        && PIUGetSingleItemFromDescriptor(entry, key, value) == piNoErr;
}

PIErr StoreMeasurement(DescriptorKeyID key, double value)
{
    PIUDescriptor entry;
    // When no entry exists yet, a new descriptor starts it.
    if (sPSRegistry->Get(kEntry, entry.Out()) != piNoErr)
        entry = PIUDescriptor::Make();
    PIErr error = sPSActionDescriptor->PutFloat(entry, key, value);
    if (error == piNoErr)
        error = sPSRegistry->Register(kEntry, entry, false);
    return error;
}

void NoteUnmeasuredEdgeWidth(const std::string& play)
{
    PIUDescriptor entry;
    if (sPSRegistry->Get(kEntry, entry.Out()) != piNoErr)
        entry = PIUDescriptor::Make();
    std::string note;
    PIUGetSingleItemFromDescriptor(entry, PIUTypeID("unmeasuredEdgeWidth"), &note, 4096);
    // Notes pile up one per line, read back up to 4096 characters.
    note += (note.empty() ? "" : "\n") + play;
    if (sPSActionDescriptor->PutString(entry, PIUTypeID("unmeasuredEdgeWidth"), note.c_str()) == piNoErr)
        sPSRegistry->Register(kEntry, entry, false);
}

} // namespace Norvane
