/*
 * Two-step dialog creation: the subclass builds the controls, and the window is then sized to
 * them.
 */
#include "wxPSDialog.h"

#include <wx/sizer.h>

wxIMPLEMENT_ABSTRACT_CLASS(wxPSDialog, wxDialog);

bool wxPSDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
    const wxSize& size, long style, const wxString& name)
{
    return wxDialog::Create(parent, id, caption, position, size, style, name);
}

bool wxPSDialog::CreateFitted(wxWindow* parent, wxWindowID id, const wxString& caption,
    const wxPoint& position, const wxSize& size, long style)
{
    // Set before the window exists, so command events from the controls stop at the dialog instead
    // of reaching its parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxPSDialog::Create(parent, id, caption, position, size, style, "dialog");
    CreateControls();
    // A subclass that sets no sizer keeps the size it was given.
    if (GetSizer() != nullptr)
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}
