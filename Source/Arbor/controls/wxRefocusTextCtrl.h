// A text field that puts the caret and selection back where they were when it gets the
// focus again, instead of selecting all its text.
#pragma once

#include <wx/textctrl.h>

class wxRefocusTextCtrl : public wxTextCtrl {
public:
    wxRefocusTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
        const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
        const wxValidator& validator = wxDefaultValidator);

private:
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void RestoreCaret();

    long selectionStart = 0;
    long selectionEnd = 0;
    long insertionPoint = 0;

    wxDECLARE_CLASS(wxRefocusTextCtrl);
    wxDECLARE_EVENT_TABLE();
};
