/*
 * Asks for a batch set name, offering the saved sets, and keeps the name only once it passes the
 * name check and, if the name is taken, the user agrees to replace that set. The constructor
 * builds the window through CreateFitted, which calls CreateControls. Picking an entry in the list
 * copies it into the name field, and the update handler keeps Save disabled while the field is
 * empty. OnOkClick decides how the dialog ends, and GetBatchSet returns a name only after Save
 * ended it with OK.
 */
#include "batch/SaveBatchDlg.h"

#include "batch/BatchSets.h"
#include "host/HostQueries.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

namespace {

constexpr wxWindowID kNameID = 10021;
constexpr wxWindowID kSetListID = 10022;
const char* const kCaption = "Save Batch Set";

} // namespace

wxIMPLEMENT_CLASS(SaveBatchDlg, wxPSDialog);

SaveBatchDlg::SaveBatchDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
    const wxSize& size, long style)
{
    // Two-step creation: the base was made without a window, and CreateControls, called from here,
    // already dispatches to this class's override because this constructor's body is running.
    CreateFitted(parent, id, caption, position, size, style);
}

void SaveBatchDlg::CreateControls()
{
    const bool tips = ShowToolTips();
    auto* topSizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(topSizer);

    // Two rows of label and field: the name field, then the existing sets.
    auto* fields = new wxFlexGridSizer(2, 2, 0, 0);
    topSizer->Add(fields, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fields->Add(new wxStaticText(this, wxID_STATIC, "Set Name:"), 0,
        wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    nameField = new wxTextCtrl(this, kNameID);
    // Wide enough for a name of some thirty characters without scrolling.
    nameField->SetMinSize(wxSize(nameField->GetTextExtent(wxString('n', 30)).x + 16, -1));
    if (tips)
        nameField->SetToolTip("Save Batch Set");
    fields->Add(nameField, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fields->Add(new wxStaticText(this, wxID_STATIC, "Existing Sets:"), 0, wxALIGN_RIGHT | wxALL, 5);
    setList = new wxListBox(this, kSetListID, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    if (tips)
        setList->SetToolTip("Save Batch Set");
    fields->Add(setList, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(buttons, 0, wxALL, 5);
    auto* save = new wxButton(this, wxID_OK, "Save");
    save->SetDefault();
    buttons->Add(save, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Filled once, as the dialog is built, from the sets saved at that moment.
    for (const std::string& name : ListBatchSets())
        setList->Append(wxString::FromUTF8(name));
}

void SaveBatchDlg::OnSetlistSelected(wxCommandEvent&)
{
    // A click that leaves nothing selected does not clear the typed name.
    if (setList->GetSelection() != wxNOT_FOUND)
        nameField->SetValue(setList->GetStringSelection());
}

void SaveBatchDlg::OnOkUpdate(wxUpdateUIEvent& event)
{
    event.Enable(!nameField->IsEmpty());
}

void SaveBatchDlg::OnOkClick(wxCommandEvent&)
{
    const wxString name = nameField->GetValue();
    const std::string candidate = name.utf8_string();
    // A name that cannot be a file of the folder is refused here, where it can be changed.
    const std::string problem = BatchSetNameProblem(candidate);
    if (!problem.empty()) {
        wxMessageBox(wxString::FromUTF8(problem), kCaption, wxOK | wxICON_ERROR, this);
        return;
    }
    // Compared as exact UTF-8 strings, so a name that differs from a saved one only in case counts
    // as new.
    const std::vector<std::string> existing = ListBatchSets();
    if (std::find(existing.begin(), existing.end(), candidate) != existing.end()) {
        const int answer = wxMessageBox(
            wxString::Format("The batch set '%s' already exists. Do you want to replace it?", name), kCaption,
            wxYES_NO | wxCANCEL, this);
        if (answer == wxCANCEL)
            return; // the name can be changed
        // No closes the dialog without a name, as Cancel would; Cancel in the message box only
        // returns to the field.
        if (answer == wxNO) {
            EndDialog(wxID_CANCEL);
            return;
        }
    }
    // Only Yes, or a name not yet taken, reaches here, so chosenName is set on this path alone.
    chosenName = candidate;
    EndDialog(wxID_OK);
}

// The event table (to the end of the file, which the formatter leaves as it is).
// clang-format off
wxBEGIN_EVENT_TABLE(SaveBatchDlg, wxPSDialog)
    EVT_LISTBOX(kSetListID, SaveBatchDlg::OnSetlistSelected)
    EVT_BUTTON(wxID_OK, SaveBatchDlg::OnOkClick)
    EVT_UPDATE_UI(wxID_OK, SaveBatchDlg::OnOkUpdate)
wxEND_EVENT_TABLE()
