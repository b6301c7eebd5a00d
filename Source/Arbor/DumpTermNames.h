// The terminology table of the run log: the constant names of every term the platform
// knows, compiled from the platform's term data, led by the three dialog options.
#pragma once

#include <cstdint>
#include <string_view>

// The first name of code that contains category ("class", "key", "type", ...); null
// when the table has none.
const char* FindTermName(uint32_t code, std::string_view category);
