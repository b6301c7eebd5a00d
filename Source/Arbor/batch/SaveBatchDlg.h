// The dialog that asks for the name to save the batch list under, offers the existing
// batch sets, and asks before one is replaced.
#pragma once

#include "controls/wxPSDialog.h"

#include <string>

class wxListBox;
class wxTextCtrl;

class SaveBatchDlg : public wxPSDialog {
public:
    explicit SaveBatchDlg(wxWindow* parent, wxWindowID id = 10018, const wxString& caption = "Save Batch Set",
        const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
        long style = wxDEFAULT_DIALOG_STYLE);

    // The name confirmed with Save; empty until then.
    const std::string& GetBatchSet() const { return chosenName; }

private:
    void CreateControls() override;

    void OnSetlistSelected(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnOkUpdate(wxUpdateUIEvent& event);

    wxTextCtrl* nameField = nullptr;
    wxListBox* setList = nullptr;
    std::string chosenName;

    wxDECLARE_CLASS(SaveBatchDlg);
    wxDECLARE_EVENT_TABLE();
};
