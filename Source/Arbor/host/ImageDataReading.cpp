/*
 * Asks the image-data reader plug-in for the front document's size and pixels by playing its event
 * with a command descriptor, 0 for the size and 1 for the pixels, and takes the answer from the
 * registry. Ask erases the entry before and after each play, so every call sees only its own
 * answer. ReadPixelRows checks the answer's row stride, plane count and data length against the
 * request before copying the bytes.
 */
#include "host/ImageDataReading.h"

#include "PIUGetInfo.h"
#include "host/HostPlays.h"

namespace {

// The reader's event ID, turned into a type ID by PIUTypeID.
constexpr const char* kReaderEvent = "788F5A74-B008-4992-839A-4818417D2B2D";
constexpr const char* kAnswerEntry = "imageData";

PIUDescriptor Command(int32_t command)
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutInteger(descriptor, PIUTypeID("command"), command);
    return descriptor;
}

// Plays the reader with command and takes its answer out of the registry; an empty
// descriptor when there is none. An answer left from an earlier request is dropped
// first, so that it cannot pass for this one.
PIUDescriptor Ask(const PIUDescriptor& command)
{
    sPSRegistry->Erase(kAnswerEntry);
    // The reader's own code says nothing: its answer is the registry entry.
    PlaySilently(PIUTypeID(kReaderEvent), command);
    PIUDescriptor answer;
    if (sPSRegistry->Get(kAnswerEntry, answer.Out()) != piNoErr)
        return PIUDescriptor();
    sPSRegistry->Erase(kAnswerEntry);
    return answer;
}

bool ReadInteger(const PIUDescriptor& answer, const char* key, int32_t* value)
{
    return PIUGetSingleItemFromDescriptor(answer, PIUTypeID(key), value) == piNoErr;
}

} // namespace

std::optional<ImageFacts> ReadImageFacts()
{
    const PIUDescriptor answer = Ask(Command(0));
    ImageFacts facts;
    // Width and height must be positive; the depth is not checked here, though ReadPixelRows takes
    // only 8 or 16.
    if (!answer || !ReadInteger(answer, "imageWidth", &facts.width)
        || !ReadInteger(answer, "imageHeight", &facts.height)
        || !ReadInteger(answer, "imageDepth", &facts.depth) || facts.width <= 0 || facts.height <= 0)
        return std::nullopt;
    return facts;
}

std::optional<PixelRows> ReadPixelRows(int32_t width, int32_t height, int32_t depth)
{
    if (width <= 0 || height <= 0 || (depth != 8 && depth != 16))
        return std::nullopt;
    PIUDescriptor command = Command(1);
    sPSActionDescriptor->PutInteger(command, PIUTypeID("imageOffsetX"), 0);
    sPSActionDescriptor->PutInteger(command, PIUTypeID("imageOffsetY"), 0);
    sPSActionDescriptor->PutInteger(command, PIUTypeID("imageWidth"), width);
    sPSActionDescriptor->PutInteger(command, PIUTypeID("imageHeight"), height);
    const PIUDescriptor answer = Ask(command);

    PixelRows rows;
    const DescriptorKeyID dataKey = PIUTypeID("imageData");
    int32_t length = 0;
    if (!answer || !ReadInteger(answer, "imageRowBytes", &rows.rowBytes)
        || !ReadInteger(answer, "imagePlanes", &rows.planes)
        || sPSActionDescriptor->GetDataLength(answer, dataKey, &length) != piNoErr)
        return std::nullopt;
    // Counted in 64 bits: a width of 100 with 4 planes at depth 16 needs 800 bytes a row.
    const int64_t rowNeeds = int64_t {width} * rows.planes * (depth / 8);
    // Every row must lie within the data: a height of 50 at 800 row bytes needs at least 40000
    // bytes.
    if (rows.planes <= 0 || rows.rowBytes < rowNeeds || int64_t {height} * rows.rowBytes > length)
        return std::nullopt;
    // The whole data is copied, which may run past the last row.
    rows.bytes.resize(static_cast<std::size_t>(length));
    if (sPSActionDescriptor->GetData(answer, dataKey, rows.bytes.data()) != piNoErr)
        return std::nullopt;
    return rows;
}
