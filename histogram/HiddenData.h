// The histogram reader's requests: each a name, a channel letter and a percentage, with
// the level measured for it; written "NAME=C%3.3d" (the percentage zero-padded to at
// least three digits), for example "ShadowR=R005".
#pragma once

#include "Arrays.h"

#include <cstdint>
#include <string>

struct HiddenDataEntry {
    std::string name; // the dictionary key, at most 255 characters
    char channel = 0; // R, G, B, or L, M, H for the lowest, middle, highest channel
    int32_t percent = 0; // 0 to 100
    int32_t value = 0; // the level 0 to 255; -1 for an unknown letter, -3 for a bad percentage
    char resolvedChannel = ' '; // the letter measured: L, M, H resolved to R, G or B
};

using HiddenData = PtrArray<HiddenDataEntry>;

constexpr std::size_t kMaxRequestNameLength = 255;

// Reads "NAME=C<percentage>" (name of 1 to 255 characters before the first "=", then one
// letter, then a decimal integer); false for any other text.
bool ParseRequest(const std::string& text, HiddenDataEntry* entry);
// The request text of an entry, as it is recorded.
std::string FormatRequest(const HiddenDataEntry& entry);
// Appends a new entry (growing by five slots when full).
void AddRequest(HiddenData& requests, const HiddenDataEntry& entry);
