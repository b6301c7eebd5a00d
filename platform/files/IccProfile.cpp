/*
 * Reads an ICC profile's English (United States) description through Little CMS, giving nothing
 * for empty, oversized or unreadable bytes.
 */
#include "IccProfile.h"

#include <lcms2.h>

#include <limits>
#include <memory>

namespace platform {

std::optional<std::string> ProfileDescription(std::span<const uint8_t> bytes)
{
    if (bytes.empty() || bytes.size() > std::numeric_limits<cmsUInt32Number>::max())
        return std::nullopt;
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(
        cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())), &cmsCloseProfile);
    if (!profile)
        return std::nullopt;
    // A first call with no buffer returns the size needed, terminator included, and the second
    // call fills the buffer.
    const cmsUInt32Number size
        = cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::string description(size, '\0');
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", description.data(), size);
    // Cutting at the first NUL drops the terminator that the size counted.
    if (const std::size_t end = description.find('\0'); end != std::string::npos)
        description.resize(end);
    return description;
}

} // namespace platform
