// The engine's own About pictures, drawn at build time from about.json: Windows bitmap
// files, 504 x 216, 8 bits with palette, RLE8.
#pragma once

#include <cstdint>

extern const unsigned char pAbout[];
extern const int32_t aboutSize;
extern const unsigned char pAltAbout[];
extern const int32_t altAboutSize;
