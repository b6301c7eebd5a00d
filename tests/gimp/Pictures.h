// The pictures the GIMP tests open, and how two pictures are compared.
#pragma once

#include "Fixtures.h"

#include <filesystem>

// Writes into folder, each 96 x 64 pixels of smooth gradients with hard-edged shapes:
//   rgb16.png    16-bit RGB, a profile described as "ColorMatch RGB", 300 ppi, no EXIF
//   gray16.png   16-bit gray, 240 ppi
//   camera8.png  8-bit RGB, an sRGB profile and camera data (EXIF exposure time and ISO), 72 ppi
//   alpha8.png   8-bit RGB with transparency, 72 ppi
void WritePictures(const std::filesystem::path& folder);

// Same size, and every colour sample within tolerance levels (but those of clear pixels);
// alpha too where both have it, and where one has none the other's is opaque.
void ExpectSamePicture(const fixtures::Image& expected, const fixtures::Image& actual, int tolerance);
