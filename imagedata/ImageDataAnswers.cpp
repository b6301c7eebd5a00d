/*
 * Builds the image-data reader's answers: each public function fills a new descriptor from the
 * filter record and registers it under its entry. Pixel blocks and the mean get image data from
 * the host through inRect and advanceState. AnswerPixelBlock releases its request again whether or
 * not the block was delivered.
 */
#include "ImageDataAnswers.h"

#include "FirstChannelMean.h"
#include "PIUGetInfo.h"

#include <limits>

namespace {

constexpr const char* kImageEntry = "imageData";
constexpr const char* kMeanEntry = "histogramData";

PIErr Register(const char* entry, const PIUDescriptor& answer)
{
    // false registers the answer as not persistent.
    return sPSRegistry->Register(entry, answer, false);
}

bool FitsInt32(int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// The block as a document rectangle; false when it is empty or leaves 32-bit coordinates.
bool BlockRect(const PIRect32& area, const PixelBlock& block, PIRect32* rect)
{
    // Offsets are relative to the filter area and summed in 64 bits: area top 10, offsetY 5 and
    // height 20 give rows 15 to 35. A sum beyond 32-bit range is refused rather than wrapped.
    const int64_t top = int64_t {area.top} + block.offsetY;
    const int64_t left = int64_t {area.left} + block.offsetX;
    const int64_t bottom = top + block.height;
    const int64_t right = left + block.width;
    if (block.width <= 0 || block.height <= 0 || !FitsInt32(top) || !FitsInt32(left) || !FitsInt32(bottom)
        || !FitsInt32(right))
        return false;
    *rect = PIRect32 {static_cast<int32_t>(top), static_cast<int32_t>(left), static_cast<int32_t>(bottom),
        static_cast<int32_t>(right)};
    return true;
}

// Copies the delivered rows into the answer and registers it.
PIErr RegisterDeliveredRows(const PIFilterRecord* record, int32_t height)
{
    // PutData takes the size as a 32-bit count, so 4000 rows of 600000 bytes (2.4 billion) are
    // refused.
    const int64_t bytes = int64_t {height} * record->inRowBytes;
    if (record->inData == nullptr || record->inRowBytes <= 0 || !FitsInt32(bytes))
        return piParamErr;
    PIUDescriptor answer = PIUDescriptor::Make();
    sPSActionDescriptor->PutInteger(answer, PIUTypeID("imageRowBytes"), record->inRowBytes);
    sPSActionDescriptor->PutInteger(answer, PIUTypeID("imagePlanes"), record->planes);
    sPSActionDescriptor->PutData(answer, PIUTypeID("imageData"), static_cast<int32_t>(bytes), record->inData);
    return Register(kImageEntry, answer);
}

} // namespace

PIErr AnswerImageInfo(const PIFilterRecord* record)
{
    const PIRect32& area = record->filterRect;
    PIUDescriptor answer = PIUDescriptor::Make();
    sPSActionDescriptor->PutInteger(answer, PIUTypeID("imageWidth"), area.right - area.left);
    sPSActionDescriptor->PutInteger(answer, PIUTypeID("imageHeight"), area.bottom - area.top);
    sPSActionDescriptor->PutInteger(answer, PIUTypeID("imageDepth"), record->depth);
    return Register(kImageEntry, answer);
}

PIErr AnswerPixelBlock(PIFilterRecord* record, const PixelBlock& block)
{
    PIRect32 rect {};
    if (!BlockRect(record->filterRect, block, &rect) || record->planes <= 0)
        return piParamErr;
    // maskRect follows inRect, and the plane range 0 to planes - 1 asks for every plane in one
    // buffer.
    record->inRect = rect;
    record->maskRect = rect;
    record->inLoPlane = 0;
    record->inHiPlane = static_cast<int16_t>(record->planes - 1);
    PIErr error = record->advanceState();
    if (error == piNoErr)
        error = RegisterDeliveredRows(record, block.height);
    // An empty request gives the host's buffers back.
    record->inRect = PIRect32 {0, 0, 0, 0};
    record->maskRect = PIRect32 {0, 0, 0, 0};
    record->inHiPlane = 0;
    record->advanceState();
    // The result is that of the block request or of registering; the release call's result is
    // ignored.
    return error;
}

PIErr AnswerChannelMean(PIFilterRecord* record)
{
    const std::optional<double> mean = FirstChannelMean(record);
    // FirstChannelMean also gives none for another depth or an undelivered tile, and each of these
    // becomes piParamErr.
    if (!mean)
        return piParamErr;
    PIUDescriptor answer = PIUDescriptor::Make();
    sPSActionDescriptor->PutFloat(answer, PIUTypeID("mean"), *mean);
    return Register(kMeanEntry, answer);
}
