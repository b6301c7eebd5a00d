#include "wxFocusPicture.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

wxFocusPicture::wxFocusPicture(
    wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& position, const wxSize& size)
{
    // Made here, not by the base class's constructor: the toolkit asks whether the window
    // takes the focus as it makes it, and the base class would say no.
    Create(parent, id, bitmap, position, size, 0);
    // Handlers bound later are called first: this one paints the whole picture.
    Bind(wxEVT_PAINT, &wxFocusPicture::OnPaint, this);
    Bind(wxEVT_SET_FOCUS, &wxFocusPicture::OnFocusChanged, this);
    Bind(wxEVT_KILL_FOCUS, &wxFocusPicture::OnFocusChanged, this);
}

void wxFocusPicture::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxBitmap picture = GetBitmap();
    if (picture.IsOk())
        dc.DrawBitmap(picture, 0, 0, true);
    if (HasFocus()) {
        // A dark frame inside a light one: either shows on a busy picture.
        const wxSize size = GetClientSize();
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxWHITE, 2));
        dc.DrawRectangle(1, 1, size.GetWidth() - 1, size.GetHeight() - 1);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 2));
        dc.DrawRectangle(3, 3, size.GetWidth() - 5, size.GetHeight() - 5);
    }
}

void wxFocusPicture::OnFocusChanged(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}
