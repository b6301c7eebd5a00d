#include "wxRefocusTextCtrl.h"

#include <algorithm>

wxIMPLEMENT_CLASS(wxRefocusTextCtrl, wxTextCtrl);

wxRefocusTextCtrl::wxRefocusTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
    const wxPoint& position, const wxSize& size, long style, const wxValidator& validator)
    : wxTextCtrl(parent, id, value, position, size, style, validator, wxASCII_STR(wxTextCtrlNameStr))
{
}

void wxRefocusTextCtrl::OnKillFocus(wxFocusEvent&)
{
    GetSelection(&selectionStart, &selectionEnd);
    insertionPoint = GetInsertionPoint();
}

void wxRefocusTextCtrl::OnSetFocus(wxFocusEvent&)
{
    // After the toolkit's own handling of the focus, which may select all the text.
    CallAfter(&wxRefocusTextCtrl::RestoreCaret);
}

void wxRefocusTextCtrl::RestoreCaret()
{
    // The text may have been rewritten meanwhile: stay inside it.
    const long last = GetLastPosition();
    SetSelection(std::min(selectionStart, last), std::min(selectionEnd, last));
    SetInsertionPoint(std::min(insertionPoint, last));
}

// The event table (to the end of the file, which the formatter leaves as it is).
// clang-format off
wxBEGIN_EVENT_TABLE(wxRefocusTextCtrl, wxTextCtrl)
    EVT_SET_FOCUS(wxRefocusTextCtrl::OnSetFocus)
    EVT_KILL_FOCUS(wxRefocusTextCtrl::OnKillFocus)
wxEND_EVENT_TABLE()
