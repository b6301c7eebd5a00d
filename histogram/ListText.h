// Texts of descriptors and lists read whole, whatever their length.
#pragma once

#include "PISDK.h"

#include <string>

// The string at index of the list; false when there is none.
bool GetListText(PIActionList list, uint32_t index, std::string* text);
// The string under key; false when there is none.
bool GetDescriptorText(PIActionDescriptor descriptor, DescriptorKeyID key, std::string* text);
