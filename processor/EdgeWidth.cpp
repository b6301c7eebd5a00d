// The edge measurement: a merged copy of the front document is made grayscale, 8 bits
// and half size, convolved with an edge-finding kernel (flat areas give 1, edges up to
// 255), and the image-data reader reports its mean level. The copy is closed and the
// user's document is brought back to the front whatever happens; a step that fails
// ends the measurement without a value, so that nothing but the copy is ever changed.
#include "Measurements.h"

#include "PIUGetInfo.h"

#include <array>

namespace Norvane {

namespace {

constexpr DescriptorClassID kDocument = PI_CODE('D', 'c', 'm', 'n');
constexpr DescriptorKeyID kNull = PI_CODE('n', 'u', 'l', 'l');
constexpr DescriptorKeyID kDocumentID = PI_CODE('D', 'o', 'c', 'I');
constexpr DescriptorKeyID kDepth = PI_CODE('D', 'p', 't', 'h');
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
    sPSActionReference->PutIdentifier(reference, kDocument, static_cast<uint32_t>(id));
    return reference;
}

// Duplicates the front document as one merged layer; the copy comes to the front.
PIErr DuplicateMerged(int32_t* copyID)
{
    PIUReference front = PIUReference::Make();
    sPSActionReference->PutEnumerated(
        front, kDocument, PI_CODE('O', 'r', 'd', 'n'), PI_CODE('F', 'r', 's', 't'));
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(descriptor, kNull, front);
    sPSActionDescriptor->PutBoolean(descriptor, PI_CODE('M', 'r', 'g', 'd'), true);
    PIUDescriptor answer;
    const PIErr error = PlaySilently(PI_CODE('D', 'p', 'l', 'c'), descriptor, &answer);
    if (error != piNoErr || PIUGetSingleItemFromDescriptor(answer, kDocumentID, copyID) == piNoErr)
        return error;
    return PIUGetInfo(kDocument, kDocumentID, copyID);
}

PIErr ConvertToGrayscale()
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutClass(descriptor, PI_CODE('T', ' ', ' ', ' '), PI_CODE('G', 'r', 'y', 's'));
    return PlaySilently(PI_CODE('C', 'n', 'v', 'M'), descriptor);
}

PIErr ConvertToEightBits()
{
    int32_t depth = 0;
    PIErr error = PIUGetInfo(kDocument, kDepth, &depth);
    if (error != piNoErr || depth <= 8)
        return error;
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutInteger(descriptor, kDepth, 8);
    return PlaySilently(PI_CODE('C', 'n', 'v', 'M'), descriptor);
}

PIErr HalveSize()
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutUnitFloat(
        descriptor, PI_CODE('W', 'd', 't', 'h'), PI_CODE('#', 'P', 'r', 'c'), 50);
    sPSActionDescriptor->PutBoolean(descriptor, PI_CODE('C', 'n', 's', 'P'), true);
    sPSActionDescriptor->PutEnumerated(
        descriptor, PI_CODE('I', 'n', 't', 'r'), PI_CODE('I', 'n', 't', 'p'), PI_CODE('B', 'c', 'b', 'c'));
    return PlaySilently(PI_CODE('I', 'm', 'g', 'S'), descriptor);
}

PIErr FindEdges()
{
    PIUList matrix = PIUList::Make();
    for (const int32_t weight : kEdgeKernel)
        sPSActionList->PutInteger(matrix, weight);
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutInteger(descriptor, PI_CODE('S', 'c', 'l', ' '), 1);
    sPSActionDescriptor->PutInteger(descriptor, PI_CODE('O', 'f', 's', 't'), 1);
    sPSActionDescriptor->PutList(descriptor, PI_CODE('M', 't', 'r', 'x'), matrix);
    return PlaySilently(PI_CODE('C', 's', 't', 'm'), descriptor);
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
    sPSActionDescriptor->PutReference(descriptor, kNull, DocumentWithID(id));
    sPSActionDescriptor->PutEnumerated(
        descriptor, PI_CODE('S', 'v', 'n', 'g'), PI_CODE('Y', 's', 'N', ' '), PI_CODE('N', ' ', ' ', ' '));
    PlaySilently(PI_CODE('C', 'l', 's', ' '), descriptor);
}

void SelectDocument(int32_t id)
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(descriptor, kNull, DocumentWithID(id));
    PlaySilently(PI_CODE('s', 'l', 'c', 't'), descriptor);
}

} // namespace

double GetImageEdgeWidth()
{
    int32_t original = 0;
    int32_t copy = 0;
    if (PIUGetInfo(kDocument, kDocumentID, &original) != piNoErr || DuplicateMerged(&copy) != piNoErr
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
