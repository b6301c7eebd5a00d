// The host events the preview plays to build and use its private copy of the user's
// document: duplicating, converting, reducing and cropping it, keeping named snapshots on
// it, and closing it. All are played silently on the front (target) document; only the
// duplicate's and the close's outcomes matter to the caller.
#pragma once

#include "PISDK.h"

#include <cstdint>

// The host ID of the target document; 0 when there is none.
int32_t TargetDocumentID();

// A merged duplicate of the first document, named name; it becomes the front document.
PIErr DuplicateMerged(const char* name);
// Converts the target document to RGB (relative colorimetric, black point compensation).
void ConvertToRGBProfile();
void FlattenImage();
void MergeVisible();
// Converts the target document's mode to Grayscale or RGB (mode 'Grys' or 'RGBM').
void ConvertMode(DescriptorClassID mode);

// Reduces the target document so that its width (byWidth) or else its height is side
// pixels, proportions kept, bicubic.
void ReduceToSide(int side, bool byWidth);
// Crops the target document to the rectangle (pixels).
void CropTo(int left, int top, int right, int bottom);

// Snapshots of the target document by name. fullDocument adds "of the full document" to
// the request.
void MakeSnapshot(const char* name, bool fullDocument);
void SelectSnapshot(const char* name);
void DeleteSnapshot(const char* name);
// Drops every history state of the target document but its current one.
void ClearHistory();

// Closes the document with that ID without saving; the host's code.
PIErr CloseWithoutSaving(int32_t documentID);
