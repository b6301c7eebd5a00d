// Windows bitmap files of 8 bits per pixel with a palette, run-length encoded (RLE8):
// the About pictures of the module plug-ins.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct PalettedImage {
    int width = 0;
    int height = 0;
    std::array<uint32_t, 256> palette {}; // 0xRRGGBB
    std::vector<uint8_t> indices; // rows top to bottom
};

// The ".bmp" file: bottom-up rows, each encoded as runs, with the resolution given.
std::vector<uint8_t> EncodeRle8Bitmap(const PalettedImage& image, double pixelsPerInch);

// Reduces 0xAARRGGBB pixels (alpha ignored) to at most 256 colours: the most frequent
// colours at 5 bits per channel, every pixel mapped to the nearest.
PalettedImage Palettize(int width, int height, const std::vector<uint32_t>& pixels);
