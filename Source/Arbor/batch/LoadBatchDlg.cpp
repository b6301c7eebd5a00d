/*
 * A dialog that lists the saved batch sets, shows the entries of the selected one, and lets the
 * user delete a set or choose one with OK, which stores its name in chosenName. CreateControls
 * builds the list and the contents grid and selects the first set. Every change of selection,
 * including the one after a delete, goes through FillSetContents, which rereads that set's file.
 * OK and Delete are enabled by update-UI events while a set is selected.
 */
#include "batch/LoadBatchDlg.h"

#include "batch/BatchSets.h"
#include "controls/wxListBoxGrid.h"
#include "host/HostQueries.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr wxWindowID kSetListID = 10017;
constexpr wxWindowID kContentsID = 10003;

} // namespace

wxIMPLEMENT_CLASS(LoadBatchDlg, wxPSDialog);

LoadBatchDlg::LoadBatchDlg(wxWindow* parent, double resolution, wxWindowID id, const wxString& caption,
    const wxPoint& position, const wxSize& size, long style)
    : resolution(resolution)
{
    CreateFitted(parent, id, caption, position, size, style);
}

void LoadBatchDlg::CreateControls()
{
    // This is a two-by-two grid: the labels on the left, and on the right the set list with its
    // buttons and the contents grid.
    auto* topSizer = new wxFlexGridSizer(2, 2, 0, 0);
    SetSizer(topSizer);

    topSizer->Add(new wxStaticText(this, wxID_STATIC, "Batch Set:"), 0, wxALIGN_RIGHT | wxALL, 5);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    topSizer->Add(listRow, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    setList = new wxListBox(this, kSetListID);
    listRow->Add(setList, 1, wxEXPAND | wxRIGHT | wxBOTTOM, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttons, 0, 0, 5);
    auto* ok = new wxButton(this, wxID_OK, "&OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0,
        wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    auto* remove = new wxButton(this, wxID_DELETE, "&Delete");
    if (ShowToolTips())
        remove->SetToolTip("Delete selected batch set.");
    buttons->Add(remove, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxTOP | wxBOTTOM, 5);

    topSizer->Add(new wxStaticText(this, wxID_STATIC, "Set Contents:"), 0, wxALIGN_RIGHT | wxALL, 5);
    contentsGrid = new wxListBoxGrid(
        this, kContentsID, wxDefaultPosition, wxSize(325, 150), wxVSCROLL | wxBORDER_SUNKEN, true);
    contentsGrid->CreateList(1, 325);
    topSizer->Add(contentsGrid, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Exactly three entries of three lines show, and a selected one looks like the others.
    contentsGrid->SetFont(GetFont());
    const int entryHeight = contentsGrid->MeasureEntryHeight();
    // With an entry height of 40 pixels the grid is 3 × 40 + 6 = 126 pixels tall; setting both the
    // minimum and maximum size fixes it there.
    const wxSize gridSize(contentsGrid->GetDefaultColSize(), 3 * entryHeight + 6);
    contentsGrid->SetMinSize(gridSize);
    contentsGrid->SetMaxSize(gridSize);
    contentsGrid->SetSelectionBackground(contentsGrid->GetDefaultCellBackgroundColour());
    contentsGrid->SetSelectionForeground(contentsGrid->GetDefaultCellTextColour());

    for (const std::string& name : ListBatchSets())
        setList->Append(wxString::FromUTF8(name));
    // With no sets, the grid stays empty and nothing is selected, so OK and Delete stay disabled.
    if (!setList->IsEmpty()) {
        setList->SetSelection(0);
        FillSetContents(setList->GetString(0));
    }
}

void LoadBatchDlg::FillSetContents(const wxString& name)
{
    // Rows are cleared first, so a set that cannot be read shows as an empty grid.
    contentsGrid->DeleteAllRows();
    BatchSet set;
    // No problem text is requested; a refused or unreadable set just shows nothing.
    if (!set.Read(name.utf8_string()))
        return;
    for (const BatchItem* item : set.items)
        contentsGrid->AppendEntry(wxString::FromUTF8(item->GetDisplayString(resolution)));
    contentsGrid->AutoSizeRows();
}

void LoadBatchDlg::OnSetsSelected(wxCommandEvent&)
{
    // A list box event can arrive with nothing selected, and this check skips rereading then.
    if (setList->GetSelection() != wxNOT_FOUND)
        FillSetContents(setList->GetStringSelection());
}

void LoadBatchDlg::OnSelectionUpdate(wxUpdateUIEvent& event)
{
    event.Enable(setList->GetSelection() != wxNOT_FOUND);
}

void LoadBatchDlg::OnOkClick(wxCommandEvent&)
{
    // With nothing selected, GetStringSelection answers empty; OnSelectionUpdate keeps OK disabled
    // in that case.
    chosenName = setList->GetStringSelection().utf8_string();
    EndDialog(wxID_OK);
}

void LoadBatchDlg::OnDeleteClick(wxCommandEvent&)
{
    const int position = setList->GetSelection();
    if (position == wxNOT_FOUND)
        return;
    const wxString name = setList->GetString(position);
    // This BatchSets is used only for DeleteBatchSet, which does not open the folder listing.
    BatchSets sets;
    if (!sets.DeleteBatchSet(name.utf8_string())) {
        // The file stays, so the name does too.
        wxMessageBox(wxString::Format("The batch set '%s' could not be deleted.", name),
            "Load/Delete Batch Sets", wxOK | wxICON_ERROR, this);
        return;
    }
    setList->Delete(position);
    if (setList->IsEmpty()) {
        contentsGrid->DeleteAllRows();
        return;
    }
    // This selects the entry that moved into the deleted slot, or the new last entry when the last
    // one was deleted. Deleting position 2 of 3 leaves 2 entries and selects position 1.
    const int next = position < static_cast<int>(setList->GetCount()) ? position : position - 1;
    setList->SetSelection(next);
    FillSetContents(setList->GetString(next));
}

// The event table (to the end of the file, which the formatter leaves as it is).
// clang-format off
wxBEGIN_EVENT_TABLE(LoadBatchDlg, wxPSDialog)
    EVT_LISTBOX(kSetListID, LoadBatchDlg::OnSetsSelected)
    EVT_BUTTON(wxID_OK, LoadBatchDlg::OnOkClick)
    EVT_UPDATE_UI(wxID_OK, LoadBatchDlg::OnSelectionUpdate)
    EVT_BUTTON(wxID_DELETE, LoadBatchDlg::OnDeleteClick)
    EVT_UPDATE_UI(wxID_DELETE, LoadBatchDlg::OnSelectionUpdate)
wxEND_EVENT_TABLE()
