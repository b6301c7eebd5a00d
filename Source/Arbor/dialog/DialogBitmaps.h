// The dialog's built-in pictures, compiled in as XPM data: the progress lamps
// "progress0.xpm" (blank) to "progress4.xpm" (lamp k lit) and the magnifier cursors
// "ZoomIn.png" and "ZoomOut.png" (lookup names only: the pictures are XPM too).
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>

// The picture of that name; the null bitmap for any other name.
wxBitmap GetBitmapResource(const wxString& name);

// A magnifier picture as a cursor whose hot spot is the lens's centre (7, 7).
wxCursor GetZoomCursor(const wxString& name);
