#include "Measurements.h"

#include "PIUGetInfo.h"

namespace Norvane {

namespace {

constexpr DescriptorClassID kDocument = PI_CODE('D', 'c', 'm', 'n');

double DocumentNumber(DescriptorKeyID key)
{
    double value = 0;
    PIUGetInfo(kDocument, key, &value);
    return value;
}

} // namespace

double GetImageResolution()
{
    return DocumentNumber(PI_CODE('R', 's', 'l', 't'));
}

double GetImageWidth()
{
    return DocumentNumber(PI_CODE('W', 'd', 't', 'h'));
}

} // namespace Norvane
