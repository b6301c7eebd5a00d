// A picture of the front document as it is (its composite), for the dialog's preview
// area: the host saves a copy as PNG into a temporary file, which is read and scaled.
#pragma once

#include <wx/bitmap.h>

// The document scaled to width by height pixels; a plain grey picture of that size when
// the host cannot hand the document over.
wxBitmap ReadDocumentPicture(int width, int height);
