// A picture that the keyboard reaches: Tab stops on it, and while it has the focus a
// focus ring is drawn around its edge, so that keys meant for it can be seen to go there.
#pragma once

#include <wx/generic/statbmpg.h>

class wxFocusPicture : public wxGenericStaticBitmap {
public:
    wxFocusPicture(
        wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& position, const wxSize& size);

    bool AcceptsFocus() const override { return IsShown() && IsEnabled(); }
    bool AcceptsFocusFromKeyboard() const override { return AcceptsFocus(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnFocusChanged(wxFocusEvent& event);
};
