// Facts of an ICC colour profile.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// The profile's description (English, United States), as colour-management software shows it;
// nothing when the bytes are not a readable profile.
std::optional<std::string> ProfileDescription(std::span<const uint8_t> profile);

} // namespace platform
