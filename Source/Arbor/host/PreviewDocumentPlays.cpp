#include "host/PreviewDocumentPlays.h"

#include "PIUGetInfo.h"
#include "host/HostPlays.h"

namespace {

constexpr DescriptorClassID kDocument = PI_CODE('D', 'c', 'm', 'n');
constexpr DescriptorClassID kSnapshot = PI_CODE('S', 'n', 'p', 'S');
constexpr DescriptorEnumID kTarget = PI_CODE('T', 'r', 'g', 't');
constexpr DescriptorKeyID kName = PI_CODE('N', 'm', ' ', ' ');
constexpr DescriptorKeyID kTo = PI_CODE('T', ' ', ' ', ' ');
constexpr DescriptorUnitID kPixels = PI_CODE('#', 'P', 'x', 'l');

PIUDescriptor OnTarget()
{
    return On(Ordinal(kDocument, kTarget));
}

} // namespace

int32_t TargetDocumentID()
{
    int32_t id = 0;
    PIUGetInfo(kDocument, PI_CODE('D', 'o', 'c', 'I'), &id);
    return id;
}

PIErr DuplicateMerged(const char* name)
{
    PIUDescriptor duplicate = On(Ordinal(kDocument, PI_CODE('F', 'r', 's', 't')));
    sPSActionDescriptor->PutString(duplicate, kName, name);
    sPSActionDescriptor->PutBoolean(duplicate, PI_CODE('M', 'r', 'g', 'd'), true);
    return PlaySilently(PI_CODE('D', 'p', 'l', 'c'), duplicate);
}

void ConvertToRGBProfile()
{
    PIUDescriptor convert = OnTarget();
    sPSActionDescriptor->PutClass(convert, PI_CODE('T', 'M', 'd', ' '), PI_CODE('R', 'G', 'B', 'M'));
    sPSActionDescriptor->PutEnumerated(
        convert, PI_CODE('I', 'n', 't', 'e'), PI_CODE('I', 'n', 't', 'e'), PI_CODE('C', 'l', 'r', 'm'));
    sPSActionDescriptor->PutBoolean(convert, PI_CODE('M', 'p', 'B', 'l'), true);
    sPSActionDescriptor->PutBoolean(convert, PI_CODE('D', 't', 'h', 'r'), true);
    PlaySilently(PIUTypeID("convertToProfile"), convert);
}

void FlattenImage()
{
    PlaySilently(PI_CODE('F', 'l', 't', 'I'), nullptr);
}

void MergeVisible()
{
    PlaySilently(PI_CODE('M', 'r', 'g', 'V'), nullptr);
}

void ConvertMode(DescriptorClassID mode)
{
    PIUDescriptor convert = PIUDescriptor::Make();
    sPSActionDescriptor->PutClass(convert, kTo, mode);
    PlaySilently(PI_CODE('C', 'n', 'v', 'M'), convert);
}

void ReduceToSide(int side, bool byWidth)
{
    PIUDescriptor size = PIUDescriptor::Make();
    sPSActionDescriptor->PutUnitFloat(
        size, byWidth ? PI_CODE('W', 'd', 't', 'h') : PI_CODE('H', 'g', 'h', 't'), kPixels, side);
    sPSActionDescriptor->PutBoolean(size, PI_CODE('C', 'n', 's', 'P'), true);
    sPSActionDescriptor->PutEnumerated(
        size, PI_CODE('I', 'n', 't', 'r'), PI_CODE('I', 'n', 't', 'p'), PI_CODE('B', 'c', 'b', 'c'));
    PlaySilently(PI_CODE('I', 'm', 'g', 'S'), size);
}

void CropTo(int left, int top, int right, int bottom)
{
    PIUDescriptor rectangle = PIUDescriptor::Make();
    sPSActionDescriptor->PutUnitFloat(rectangle, PI_CODE('T', 'o', 'p', ' '), kPixels, top);
    sPSActionDescriptor->PutUnitFloat(rectangle, PI_CODE('L', 'e', 'f', 't'), kPixels, left);
    sPSActionDescriptor->PutUnitFloat(rectangle, PI_CODE('B', 't', 'o', 'm'), kPixels, bottom);
    sPSActionDescriptor->PutUnitFloat(rectangle, PI_CODE('R', 'g', 'h', 't'), kPixels, right);
    PIUDescriptor crop = PIUDescriptor::Make();
    sPSActionDescriptor->PutObject(crop, kTo, PI_CODE('R', 'c', 't', 'n'), rectangle);
    sPSActionDescriptor->PutUnitFloat(crop, PI_CODE('A', 'n', 'g', 'l'), PI_CODE('#', 'A', 'n', 'g'), 0);
    sPSActionDescriptor->PutUnitFloat(crop, PI_CODE('W', 'd', 't', 'h'), kPixels, 0);
    sPSActionDescriptor->PutUnitFloat(crop, PI_CODE('H', 'g', 'h', 't'), kPixels, 0);
    sPSActionDescriptor->PutUnitFloat(crop, PI_CODE('R', 's', 'l', 't'), PI_CODE('#', 'R', 's', 'l'), 0);
    PlaySilently(PI_CODE('C', 'r', 'o', 'p'), crop);
}

void MakeSnapshot(const char* name, bool fullDocument)
{
    PIUReference snapshot = PIUReference::Make();
    sPSActionReference->PutClass(snapshot, kSnapshot);
    PIUDescriptor make = On(snapshot);
    sPSActionDescriptor->PutReference(make, PI_CODE('F', 'r', 'o', 'm'),
        Property(PI_CODE('H', 's', 't', 'S'), PI_CODE('C', 'r', 'n', 'H')));
    sPSActionDescriptor->PutString(make, kName, name);
    if (fullDocument)
        sPSActionDescriptor->PutEnumerated(
            make, PI_CODE('U', 's', 'n', 'g'), PI_CODE('H', 's', 't', 'S'), PI_CODE('F', 'l', 'l', 'D'));
    PlaySilently(PI_CODE('M', 'k', ' ', ' '), make);
}

void SelectSnapshot(const char* name)
{
    PlaySilently(PI_CODE('s', 'l', 'c', 't'), On(ByName(kSnapshot, name)));
}

void DeleteSnapshot(const char* name)
{
    PlaySilently(PI_CODE('D', 'l', 't', ' '), On(ByName(kSnapshot, name)));
}

void ClearHistory()
{
    PIUReference history = Property(PI_CODE('P', 'r', 'p', 'r'), PI_CODE('H', 's', 'S', 't'));
    sPSActionReference->PutEnumerated(history, kDocument, PI_CODE('O', 'r', 'd', 'n'), kTarget);
    PlaySilently(PI_CODE('C', 'l', 'e', 'r'), On(history));
}

PIErr CloseWithoutSaving(int32_t documentID)
{
    PIUDescriptor close = On(DocumentByID(documentID));
    sPSActionDescriptor->PutEnumerated(
        close, PI_CODE('S', 'v', 'n', 'g'), PI_CODE('Y', 's', 'N', ' '), PI_CODE('N', ' ', ' ', ' '));
    return PlaySilently(PI_CODE('C', 'l', 's', ' '), close);
}
