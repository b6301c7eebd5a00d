// The dialog that lists the saved batch sets, shows the entries of the selected one,
// deletes a batch set on request, and answers with the one chosen with OK.
#pragma once

#include "controls/wxPSDialog.h"

#include <string>

class wxListBox;
class wxListBoxGrid;

class LoadBatchDlg : public wxPSDialog {
public:
    // resolution: the document's, for the entries' texts.
    LoadBatchDlg(wxWindow* parent, double resolution, wxWindowID id = 10015,
        const wxString& caption = "Load/Delete Batch Sets", const wxPoint& position = wxDefaultPosition,
        const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    // The batch set chosen with OK; empty until then.
    const std::string& GetBatchSet() const { return chosenName; }

private:
    void CreateControls() override;
    // Shows the entries of the batch set name; nothing when it cannot be read.
    void FillSetContents(const wxString& name);

    void OnSetsSelected(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnDeleteClick(wxCommandEvent& event);
    // OK and Delete: enabled while a batch set is selected.
    void OnSelectionUpdate(wxUpdateUIEvent& event);

    wxListBox* setList = nullptr;
    wxListBoxGrid* contentsGrid = nullptr;
    double resolution;
    std::string chosenName;

    wxDECLARE_CLASS(LoadBatchDlg);
    wxDECLARE_EVENT_TABLE();
};
