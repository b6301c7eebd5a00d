// The front document's size and pixels, asked of the image-data reader plug-in, which
// answers in the host's registry under "imageData". Each answer is read and erased at
// once. An answer that is missing or does not hold what it claims gives nothing: no
// byte beyond the data the entry holds is ever read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct ImageFacts {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0; // bits per channel
};

// Rows top to bottom, rowBytes apart, each width pixels of planes interleaved samples of
// depth / 8 bytes (16-bit samples in native byte order, 0 to 32768).
struct PixelRows {
    std::vector<uint8_t> bytes;
    int32_t rowBytes = 0;
    int32_t planes = 0;
};

// The size and depth of the front document's filter area (the whole document).
std::optional<ImageFacts> ReadImageFacts();

// The top left width x height pixels of every plane of the front document; none unless
// the answer holds height whole rows of width pixels of its planes at depth bits.
std::optional<PixelRows> ReadPixelRows(int32_t width, int32_t height, int32_t depth);
