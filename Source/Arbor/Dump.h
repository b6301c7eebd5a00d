// The run log's dump of host descriptors, lists and references: one information line per
// value, nested values two spaces further in, identifiers by name. Lines are written only
// while the log is verbose (LogInfo).
#pragma once

#include "PISDK.h"

#include <cstdint>
#include <string>

// A readable name for code: the host's string identifier when code is a run-time
// identifier, else the terminology table's first name of code containing category
// ("class", "form", "key", "type", "enum", "unit"), else the code quoted ('Xyzw').
std::string LongToStr(uint32_t code, const char* category);

// Each logs the content of what it is given, which stays unchanged; null logs nothing.
void DumpDescriptor(PIActionDescriptor descriptor, const std::string& indent);
void DumpList(PIActionList list, const std::string& indent);
// Every element from the given one out to the outermost container, at the same indent.
void DumpReference(PIActionReference reference, const std::string& indent);
