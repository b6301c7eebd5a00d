/*
 * Looks up compiled-in pictures by name and makes magnifier cursors from them.
 */
#include "dialog/DialogBitmaps.h"

#include <wx/imagbmp.h>
#include <wx/image.h>

#include "bitmaps/ZoomIn.xpm"
#include "bitmaps/ZoomOut.xpm"
#include "bitmaps/progress0.xpm"
#include "bitmaps/progress1.xpm"
#include "bitmaps/progress2.xpm"
#include "bitmaps/progress3.xpm"
#include "bitmaps/progress4.xpm"

namespace {

struct NamedPicture {
    const char* name;
    const char* const* xpm;
};

// Matched by exact, case-sensitive name in this order; the names are only keys, so the ".png"
// entries load XPM data too.
const NamedPicture kPictures[] = {
    {"progress0.xpm", progress0_xpm},
    {"progress1.xpm", progress1_xpm},
    {"progress2.xpm", progress2_xpm},
    {"progress3.xpm", progress3_xpm},
    {"progress4.xpm", progress4_xpm},
    {"ZoomIn.png", ZoomIn_xpm},
    {"ZoomOut.png", ZoomOut_xpm},
};

constexpr int kZoomHotSpot = 7;

} // namespace

wxBitmap GetBitmapResource(const wxString& name)
{
    for (const NamedPicture& picture : kPictures) {
        // A new bitmap is built from the XPM data on each call.
        if (name == picture.name)
            return wxBitmap(picture.xpm);
    }
    return wxNullBitmap;
}

wxCursor GetZoomCursor(const wxString& name)
{
    wxImage image = GetBitmapResource(name).ConvertToImage();
    // The hot spot goes on the image before the cursor is made, because the cursor takes it from
    // these options.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, kZoomHotSpot);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, kZoomHotSpot);
    return wxCursor(image);
}
