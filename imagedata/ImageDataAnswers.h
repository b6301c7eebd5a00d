// The image-data reader's answers, each a new descriptor registered (not persistent)
// under its registry key, where the caller reads and erases it. Every key is the
// host's identifier for its string identifier.
#pragma once

#include "PISDK.h"

#include <cstdint>

// A block of the filter area, from its top left corner.
struct PixelBlock {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Command 0, under "imageData": "imageWidth" and "imageHeight" of the filter area,
// "imageDepth" in bits per channel.
PIErr AnswerImageInfo(const PIFilterRecord* record);

// Command 1, under "imageData": the block's rows of all planes as the host delivers them
// ("imageData", rows top to bottom), their "imageRowBytes" and "imagePlanes". A block
// that is empty or reaches outside the document is refused.
PIErr AnswerPixelBlock(PIFilterRecord* record, const PixelBlock& block);

// Command 2, under "histogramData": the float "mean" of the first channel on the 0 to
// 255 scale. Nothing is registered when there is no mean (an empty area).
PIErr AnswerChannelMean(PIFilterRecord* record);
