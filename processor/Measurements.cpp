/*
 * Reads the front document's resolution and width as host number lookups, which give 0 when the
 * host does not fill them.
 */
#include "Measurements.h"

#include "PITerms.h"
#include "PIUGetInfo.h"

namespace Norvane {

namespace {

double DocumentNumber(DescriptorKeyID key)
{
    double value = 0;
    PIUGetInfo(classDocument, key, &value);
    return value;
}

} // namespace

double GetImageResolution()
{
    return DocumentNumber(keyResolution);
}

double GetImageWidth()
{
    return DocumentNumber(keyWidth);
}

} // namespace Norvane
