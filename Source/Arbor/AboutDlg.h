// The About box: one picture, which closes the box when clicked.
#pragma once

#include "controls/wxPSDialog.h"

#include <cstddef>

class VireoParams;
class wxBitmapButton;

class AboutDlg : public wxPSDialog {
public:
    // picture: the bytes of an image file of any format the GUI library reads; not owned.
    AboutDlg(wxWindow* parent, const unsigned char* picture, std::size_t length, wxWindowID id = 10000,
        const wxString& caption = wxEmptyString, const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxSize(266, 184), long style = wxDEFAULT_DIALOG_STYLE);

private:
    void CreateControls() override;

    wxBitmapButton* pictureButton = nullptr;
    const unsigned char* picture;
    std::size_t length;

    wxDECLARE_CLASS(AboutDlg);
};

// Shows the About box with params' picture, or its alternative while Ctrl is held.
void DoAbout(wxWindow* parent, VireoParams* params);
