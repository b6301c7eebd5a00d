// The small objects the utility suites hand out: handles (blocks of bytes), paths and
// host strings, with what the platform itself needs of them.
#pragma once

#include "PIGeneral.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

PIHandle NewHandle(std::vector<uint8_t> bytes);
void DisposeHandle(PIHandle handle);

class ActionDescriptor;
// A descriptor as a handle's bytes, exact inside the process (run-time identifiers and
// addresses included), and back; DescriptorFromHandle throws on damaged bytes.
PIHandle DescriptorHandle(const ActionDescriptor& descriptor);
ActionDescriptor DescriptorFromHandle(PIHandle handle);

PIPath NewPath(const std::string& path);
std::string PathText(PIPath path);

// The text of a host string; empty for a null one.
std::string ZStringText(ASZString string);

} // namespace platform
