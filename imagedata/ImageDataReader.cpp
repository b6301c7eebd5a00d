// The image-data reader: a filter that answers other plug-ins' requests about the front
// document through the registry. Played silently with a "command" (0 image information,
// 1 a pixel block, 2 the first channel's mean; none means 0), it registers the answer
// and reports 0; a command it does not know, or one it cannot answer, registers nothing
// and reports an error.
#include "ImageDataAnswers.h"
#include "PIUGetInfo.h"
#include "PIUFilterMain.h"

namespace {

enum Command : int32_t { kImageInfo = 0, kPixelBlock = 1, kChannelMean = 2 };

int32_t ReadInteger(PIActionDescriptor descriptor, const char* stringID)
{
    int32_t value = 0;
    if (descriptor != nullptr)
        PIUGetSingleItemFromDescriptor(descriptor, PIUTypeID(stringID), &value);
    return value;
}

PIErr Answer(PIFilterRecord* record)
{
    PIUDescriptor request;
    const PIDescriptorParameters* parameters = record->descriptorParameters;
    if (parameters != nullptr && parameters->descriptor != nullptr)
        sPSActionDescriptor->HandleToDescriptor(parameters->descriptor, request.Out());
    switch (ReadInteger(request, "command")) {
    case kImageInfo: return AnswerImageInfo(record);
    case kPixelBlock: {
        const PixelBlock block {ReadInteger(request, "imageOffsetX"), ReadInteger(request, "imageOffsetY"),
            ReadInteger(request, "imageWidth"), ReadInteger(request, "imageHeight")};
        return AnswerPixelBlock(record, block);
    }
    case kChannelMean: return AnswerChannelMean(record);
    }
    return piParamErr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void PluginMain(
    int16_t selector, PIFilterRecord* record, intptr_t*, int16_t* result)
{
    PIUFilterMain(selector, record, result, Answer);
}
