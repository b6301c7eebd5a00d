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
    if (sPSRegistry->Get(kEntry, entry.Out()) != piNoErr)
        entry = PIUDescriptor::Make();
    PIErr error = sPSActionDescriptor->PutFloat(entry, key, value);
    if (error == piNoErr)
        error = sPSRegistry->Register(kEntry, entry, false);
    return error;
}

} // namespace Norvane
