// The base of the engine's dialogs: a dialog that takes the keyboard focus itself, and the
// creation the small dialogs share.
#pragma once

#include <wx/dialog.h>

class wxPSDialog : public wxDialog {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
        const wxSize& size, long style, const wxString& name);

    bool AcceptsFocus() const override { return true; }

protected:
    // Builds the dialog's controls and sizers.
    virtual void CreateControls() = 0;

    // Creates the window with its events kept inside it, builds the controls, gives the
    // dialog the size its sizer asks for and centres it.
    bool CreateFitted(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
        const wxSize& size, long style);

private:
    wxDECLARE_ABSTRACT_CLASS(wxPSDialog);
};
