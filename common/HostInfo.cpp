/*
 * Reads the host application's name and major version through PIUGetInfo property queries, leaving
 * the name buffer unchanged and the version 0 when the host does not answer.
 */
#include "HostInfo.h"

#include "PITerms.h"
#include "PIUGetInfo.h"

#include <algorithm>
#include <cstdio>

void GetHostName(char* buffer, int length)
{
    std::string name;
    // The request asks for at most length − 1 bytes, so the name and its terminator fit in buffer.
    if (buffer != nullptr && length > 0
        && PIUGetInfo(classApplication, keyHostName, &name, static_cast<uint32_t>(std::max(length - 1, 0)))
            == piNoErr)
        std::snprintf(buffer, static_cast<std::size_t>(length), "%s", name.c_str());
}

int GetHostMajorVersion()
{
    PIUDescriptor version;
    int32_t major = 0;
    if (PIUGetInfoObject(classApplication, keyHostVersion, &version) == piNoErr)
        PIUGetSingleItemFromDescriptor(version, keyVersionMajor, &major);
    return major;
}
