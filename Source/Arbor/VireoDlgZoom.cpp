// Zooming the main dialog's preview: a frame follows the mouse over the fitted picture to
// show what a 100 % view would cover; a click shows that crop of the full-size document
// (never beyond its borders), another click the fitted picture again. From the keyboard, +
// zooms in on the middle, - out, and Space either way.
#include "VireoDlg.h"
#include "controls/wxFocusPicture.h"
#include "dialog/DialogBitmaps.h"

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>

namespace {

// picture with the zoom frame drawn over it: a grey outline around a light veil.
wxBitmap WithZoomFrame(const wxBitmap& picture, const wxRect& frame)
{
    wxBitmap framed = picture.GetSubBitmap(wxRect(picture.GetSize()));
    wxMemoryDC dc(framed);
    const std::unique_ptr<wxGraphicsContext> graphics(wxGraphicsContext::Create(dc));
    if (graphics != nullptr) {
        graphics->SetPen(*wxGREY_PEN);
        graphics->SetBrush(wxBrush(wxColour(192, 192, 192, 64)));
        graphics->DrawRectangle(frame.x, frame.y, frame.width, frame.height);
    }
    return framed;
}

// picture with "100 %" in its top right corner, white on a dark veil: the zoomed view says
// its scale.
wxBitmap WithScaleMark(const wxBitmap& picture)
{
    wxBitmap marked = picture.GetSubBitmap(wxRect(picture.GetSize()));
    wxMemoryDC dc(marked);
    const std::unique_ptr<wxGraphicsContext> graphics(wxGraphicsContext::Create(dc));
    if (graphics == nullptr)
        return marked;
    const wxString mark = "100 %";
    graphics->SetFont(wxNORMAL_FONT->Bold(), *wxWHITE);
    double width = 0;
    double height = 0;
    graphics->GetTextExtent(mark, &width, &height);
    constexpr double kPadding = 4;
    const double left = picture.GetWidth() - width - 3 * kPadding;
    graphics->SetPen(*wxTRANSPARENT_PEN);
    graphics->SetBrush(wxBrush(wxColour(0, 0, 0, 160)));
    graphics->DrawRoundedRectangle(left, kPadding, width + 2 * kPadding, height + 2 * kPadding, kPadding);
    graphics->DrawText(mark, left + kPadding, 2 * kPadding);
    return marked;
}

// Where a crop of cropSide pixels starts on a side of fullSide pixels when the click was at
// click of pictureSide pixels: centred on the click, flush with the border near one.
int CropStart(int fullSide, int cropSide, int pictureSide, int click)
{
    const int64_t start = int64_t {fullSide} * click / pictureSide - cropSide / 2;
    return static_cast<int>(std::clamp<int64_t>(start, 0, std::max(0, fullSide - cropSide)));
}

// Where a frame of frameSide pixels is centred on a side of clientSide pixels when the
// mouse is at position: on the mouse, but never beyond the side's ends.
int FrameCentre(int frameSide, int clientSide, int position)
{
    return position < frameSide / 2 ? frameSide / 2 : std::min(position, clientSide - frameSide / 2);
}

} // namespace

void VireoDlg::ShowPicture(const wxBitmap& picture)
{
    shownBitmap = &picture;
    const bool zoomedView = &picture == &zoomPlainBitmap || &picture == &zoomPreviewBitmap;
    proxyBitmap->SetBitmap(zoomedView ? WithScaleMark(picture) : picture);
}

void VireoDlg::OnMotion(wxMouseEvent& event)
{
    if (!proxyBitmap->IsShown() || zoomed || !previewAvailable || shownBitmap == nullptr)
        return;
    const wxSize client = proxyBitmap->GetClientSize();
    const wxPoint at = event.GetPosition();
    if (!wxRect(client).Contains(at)) {
        ShowPicture(*shownBitmap);
        return;
    }
    // The part of the fitted picture that a 100 % view of the proxy's size covers.
    const wxSize full = FullPixelSize();
    const int width = static_cast<int>(int64_t {previewWidth} * previewWidth / std::max(1, full.GetWidth()));
    const int height
        = static_cast<int>(int64_t {previewHeight} * previewHeight / std::max(1, full.GetHeight()));
    const int x = FrameCentre(width, client.GetWidth(), at.x) - width / 2;
    const int y = FrameCentre(height, client.GetHeight(), at.y) - height / 2;
    proxyBitmap->SetBitmap(WithZoomFrame(*shownBitmap, wxRect(x, y, width, height)));
}

void VireoDlg::OnLeaveWindow(wxMouseEvent&)
{
    // The picture never holds the mouse (a click meant for a control beside it would come to
    // it): the frame goes when the pointer leaves.
    if (!zoomed && shownBitmap != nullptr)
        ShowPicture(*shownBitmap);
}

void VireoDlg::OnLeftDown(wxMouseEvent& event)
{
    if (!wxRect(proxyBitmap->GetClientSize()).Contains(event.GetPosition()))
        return;
    if (ToggleZoom(event.GetPosition()))
        Raise();
}

void VireoDlg::OnPictureKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool in = key == '+' || key == '=' || key == WXK_ADD || key == WXK_NUMPAD_ADD;
    const bool out = key == '-' || key == WXK_SUBTRACT || key == WXK_NUMPAD_SUBTRACT;
    if (!in && !out && key != WXK_SPACE) {
        event.Skip();
        return;
    }
    if ((in && zoomed) || (out && !zoomed))
        return;
    const wxSize client = proxyBitmap->GetClientSize();
    ToggleZoom(wxPoint(client.GetWidth() / 2, client.GetHeight() / 2));
}

bool VireoDlg::ToggleZoom(wxPoint position)
{
    // A preview being made plays on the snapshot a zoom would replace.
    if (previewBusy || !previewAvailable)
        return false;
    if (zoomed)
        ZoomOut();
    else
        ZoomIn(position);
    proxyBitmap->SetCursor(GetZoomCursor(zoomed ? "ZoomOut.png" : "ZoomIn.png"));
    return true;
}

void VireoDlg::ZoomIn(wxPoint position)
{
    const wxSize full = FullPixelSize();
    const int left = CropStart(full.GetWidth(), previewWidth, previewWidth, position.x);
    const int top = CropStart(full.GetHeight(), previewHeight, previewHeight, position.y);
    if (!SetFrontImage(previewDocumentID))
        return;
    InitZoomImageData(left, top, left + previewWidth, top + previewHeight);
    GetPreviewImageData(zoomPlainBitmap);
    SetFrontImage(userDocumentID);
    if (recheckPreviewOnZoom) {
        recheckPreviewOnZoom = false;
        previewCheck->SetValue(true);
    }
    zoomed = true;
}

void VireoDlg::ZoomOut()
{
    // The next zoom may be elsewhere: its preview is made again.
    if (lastPreviewID.StartsWith("Z"))
        lastPreviewID.clear();
    const bool previewedZoomed = previewCheck->IsChecked() && CanPreview();
    zoomed = false;
    if (previewedZoomed && !CanPreview())
        recheckPreviewOnZoom = true;
}
