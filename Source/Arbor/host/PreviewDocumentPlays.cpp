/*
 * Each function fills a host action descriptor through sPSActionDescriptor and hands it with one
 * event to PlaySilently. Most aim at the target document through OnTarget or On(...), while
 * ConvertMode, ReduceToSide and CropTo send descriptors without a document reference, and
 * FlattenImage and MergeVisible send none at all. Only DuplicateMerged and CloseWithoutSaving
 * return what PlaySilently reports; the rest drop it, so their callers never learn that a play
 * failed.
 */
#include "host/PreviewDocumentPlays.h"

#include "PITerms.h"
#include "PIUGetInfo.h"
#include "host/HostPlays.h"

namespace {

PIUDescriptor OnTarget()
{
    return On(Ordinal(classDocument, enumTarget));
}

} // namespace

int32_t TargetDocumentID()
{
    int32_t id = 0;
    // Starting at 0 gives the caller 0 when PIUGetInfo leaves id unset; its result is not checked.
    PIUGetInfo(classDocument, keyDocumentID, &id);
    return id;
}

PIErr DuplicateMerged(const char* name)
{
    // The source is the first document by ordinal, not the target document that OnTarget names for
    // the other plays.
    PIUDescriptor duplicate = On(Ordinal(classDocument, enumFirst));
    sPSActionDescriptor->PutString(duplicate, keyName, name);
    sPSActionDescriptor->PutBoolean(duplicate, keyMerged, true);
    return PlaySilently(eventDuplicate, duplicate);
}

void ConvertToRGBProfile()
{
    PIUDescriptor convert = OnTarget();
    sPSActionDescriptor->PutClass(convert, keyTargetMode, classRGBColorMode);
    sPSActionDescriptor->PutEnumerated(convert, keyIntent, typeIntent, enumColorimetric);
    sPSActionDescriptor->PutBoolean(convert, keyMapBlack, true);
    sPSActionDescriptor->PutBoolean(convert, keyDither, true);
    // This event is named by its string ID through PIUTypeID, where the others use event
    // constants.
    PlaySilently(PIUTypeID("convertToProfile"), convert);
}

void FlattenImage()
{
    PlaySilently(eventFlattenImage, nullptr);
}

void MergeVisible()
{
    PlaySilently(eventMergeVisible, nullptr);
}

void ConvertMode(DescriptorClassID mode)
{
    PIUDescriptor convert = PIUDescriptor::Make();
    sPSActionDescriptor->PutClass(convert, keyTo, mode);
    PlaySilently(eventConvertMode, convert);
}

void ReduceToSide(int side, bool byWidth)
{
    PIUDescriptor size = PIUDescriptor::Make();
    // Only one side is given and the host derives the other from the constrained proportions; for
    // example, side 800 by width on a 4000 by 3000 document gives 800 by 600.
    sPSActionDescriptor->PutUnitFloat(size, byWidth ? keyWidth : keyHeight, unitPixels, side);
    sPSActionDescriptor->PutBoolean(size, keyConstrainProportions, true);
    sPSActionDescriptor->PutEnumerated(size, keyInterpolation, typeInterpolation, enumBicubic);
    PlaySilently(eventImageSize, size);
}

void CropTo(int left, int top, int right, int bottom)
{
    PIUDescriptor rectangle = PIUDescriptor::Make();
    sPSActionDescriptor->PutUnitFloat(rectangle, keyTop, unitPixels, top);
    sPSActionDescriptor->PutUnitFloat(rectangle, keyLeft, unitPixels, left);
    sPSActionDescriptor->PutUnitFloat(rectangle, keyBottom, unitPixels, bottom);
    sPSActionDescriptor->PutUnitFloat(rectangle, keyRight, unitPixels, right);
    PIUDescriptor crop = PIUDescriptor::Make();
    // The rectangle goes under keyTo as a classRectangle object, with its four edges in pixels.
    sPSActionDescriptor->PutObject(crop, keyTo, classRectangle, rectangle);
    sPSActionDescriptor->PutUnitFloat(crop, keyAngle, unitAngle, 0);
    sPSActionDescriptor->PutUnitFloat(crop, keyWidth, unitPixels, 0);
    sPSActionDescriptor->PutUnitFloat(crop, keyHeight, unitPixels, 0);
    sPSActionDescriptor->PutUnitFloat(crop, keyResolution, unitDensity, 0);
    PlaySilently(eventCrop, crop);
}

void MakeSnapshot(const char* name, bool fullDocument)
{
    PIUReference snapshot = PIUReference::Make();
    sPSActionReference->PutClass(snapshot, classSnapshot);
    PIUDescriptor make = On(snapshot);
    // The snapshot is taken from the current history state, so it holds the document as it is at
    // this call.
    sPSActionDescriptor->PutReference(make, keyFrom, Property(classHistoryState, keyCurrentHistoryState));
    sPSActionDescriptor->PutString(make, keyName, name);
    if (fullDocument)
        sPSActionDescriptor->PutEnumerated(make, keyUsing, classHistoryState, enumFullDocument);
    PlaySilently(eventMake, make);
}

void SelectSnapshot(const char* name)
{
    PlaySilently(eventSelect, On(ByName(classSnapshot, name)));
}

void DeleteSnapshot(const char* name)
{
    PlaySilently(eventDelete, On(ByName(classSnapshot, name)));
}

void ClearHistory()
{
    PIUReference history = Property(classProperty, keyHistoryStates);
    // The history-states property is narrowed to the target document before it is cleared.
    sPSActionReference->PutEnumerated(history, classDocument, typeOrdinal, enumTarget);
    PlaySilently(eventClear, On(history));
}

PIErr CloseWithoutSaving(int32_t documentID)
{
    PIUDescriptor close = On(DocumentByID(documentID));
    // keySaving set to No is what keeps the close from asking to save.
    sPSActionDescriptor->PutEnumerated(close, keySaving, typeYesNo, enumNo);
    return PlaySilently(eventClose, close);
}
