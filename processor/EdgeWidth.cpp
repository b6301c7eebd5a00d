// The edge measurement: a merged copy of the front document is made grayscale, 8 bits
// and half size, convolved with an edge-finding kernel (flat areas give 1, edges up to
// 255), and the image-data reader reports its mean level. The copy is closed and the
// user's document is brought back to the front whatever happens; a step that fails
// ends the measurement without a value, so that nothing but the copy is ever changed.
#include "Measurements.h"
#include "PITerms.h"

#include "PIUGetInfo.h"

#include <array>

namespace Norvane {

namespace {

constexpr const char* kImageDataEvent = "788F5A74-B008-4992-839A-4818417D2B2D";
constexpr const char* kMeanEntry = "histogramData";
constexpr int32_t kChannelMeanCommand = 2;

// The edge-finding kernel, row by row: four times the pixel against its four neighbours.
constexpr std::array<int32_t, 25> kEdgeKernel = {
    0, 0, 0, 0, 0, //
    0, 0, -5, 0, 0, //
    0, -5, 20, -5, 0, //
    0, 0, -5, 0, 0, //
    0, 0, 0, 0, 0, //
};

PIErr PlaySilently(DescriptorEventID event, PIActionDescriptor descriptor, PIUDescriptor* answer)
{
    return sPSActionControl->Play(answer->Out(), event, descriptor, plugInDialogSilent);
}

PIErr PlaySilently(DescriptorEventID event, PIActionDescriptor descriptor)
{
    PIUDescriptor answer;
    return PlaySilently(event, descriptor, &answer);
}

PIUReference DocumentWithID(int32_t id)
{
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutIdentifier(reference, classDocument, static_cast<uint32_t>(id));
    return reference;
}

// Duplicates the front document as one merged layer; the copy comes to the front.
PIErr DuplicateMerged(int32_t* copyID)
{
    PIUReference front = PIUReference::Make();
    sPSActionReference->PutEnumerated(front, classDocument, typeOrdinal, enumFirst);
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(descriptor, keyNull, front);
    sPSActionDescriptor->PutBoolean(descriptor, keyMerged, true);
    PIUDescriptor answer;
    const PIErr error = PlaySilently(eventDuplicate, descriptor, &answer);
    if (error != piNoErr || PIUGetSingleItemFromDescriptor(answer, keyDocumentID, copyID) == piNoErr)
        return error;
    return PIUGetInfo(classDocument, keyDocumentID, copyID);
}

PIErr ConvertToGrayscale()
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutClass(descriptor, keyTo, classGrayscale);
    return PlaySilently(eventConvertMode, descriptor);
}

PIErr ConvertToEightBits()
{
    int32_t depth = 0;
    PIErr error = PIUGetInfo(classDocument, keyDepth, &depth);
    if (error != piNoErr || depth <= 8)
        return error;
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutInteger(descriptor, keyDepth, 8);
    return PlaySilently(eventConvertMode, descriptor);
}

PIErr HalveSize()
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutUnitFloat(descriptor, keyWidth, unitPercent, 50);
    sPSActionDescriptor->PutBoolean(descriptor, keyConstrainProportions, true);
    sPSActionDescriptor->PutEnumerated(descriptor, keyInterpolation, typeInterpolation, enumBicubic);
    return PlaySilently(eventImageSize, descriptor);
}

PIErr FindEdges()
{
    PIUList matrix = PIUList::Make();
    for (const int32_t weight : kEdgeKernel)
        sPSActionList->PutInteger(matrix, weight);
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutInteger(descriptor, keyScale, 1);
    sPSActionDescriptor->PutInteger(descriptor, keyOffset, 1);
    sPSActionDescriptor->PutList(descriptor, keyMatrix, matrix);
    return PlaySilently(eventCustom, descriptor);
}

// The mean of the front document's first channel, through the image-data reader's
// registry answer (taken out of the registry); -1 without an answer.
double ReadFirstChannelMean()
{
    PIUDescriptor request = PIUDescriptor::Make();
    sPSActionDescriptor->PutInteger(request, PIUTypeID("command"), kChannelMeanCommand);
    if (PlaySilently(PIUTypeID(kImageDataEvent), request) != piNoErr)
        return -1;
    PIUDescriptor answer;
    if (sPSRegistry->Get(kMeanEntry, answer.Out()) != piNoErr)
        return -1;
    sPSRegistry->Erase(kMeanEntry);
    double mean = -1;
    PIUGetSingleItemFromDescriptor(answer, PIUTypeID("mean"), &mean);
    return mean;
}

void CloseWithoutSaving(int32_t id)
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(descriptor, keyNull, DocumentWithID(id));
    sPSActionDescriptor->PutEnumerated(descriptor, keySaving, typeYesNo, enumNo);
    PlaySilently(eventClose, descriptor);
}

void SelectDocument(int32_t id)
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(descriptor, keyNull, DocumentWithID(id));
    PlaySilently(eventSelect, descriptor);
}

} // namespace

double GetImageEdgeWidth()
{
    int32_t original = 0;
    int32_t copy = 0;
    if (PIUGetInfo(classDocument, keyDocumentID, &original) != piNoErr || DuplicateMerged(&copy) != piNoErr
        || copy == original)
        return -1;
    double width = -1;
    if (ConvertToGrayscale() == piNoErr && ConvertToEightBits() == piNoErr && HalveSize() == piNoErr
        && FindEdges() == piNoErr)
        width = ReadFirstChannelMean();
    CloseWithoutSaving(copy);
    SelectDocument(original);
    return width;
}

} // namespace Norvane
