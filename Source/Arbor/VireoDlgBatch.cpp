// The main dialog's batch list: adding and deleting entries, showing the batch options,
// and loading and saving the list as a batch set.
#include "VireoDlg.h"
#include "batch/BatchSets.h"
#include "batch/LoadBatchDlg.h"
#include "batch/SaveBatchDlg.h"
#include "controls/wxListBoxGrid.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Each row gets a fresh key from a counter that only rises, so a deleted row's key is not reused:
// after rows "1" and "2" are added and "1" is deleted, the next row gets "3". The key sits in
// hidden, read-only column 1, and batchRecords owns the record under it.
void VireoDlg::AppendBatchRow(std::unique_ptr<batchItemData> record)
{
    const BatchItem item(record->moduleName.c_str(), record->setName.c_str(), record->effectName.c_str(),
        record->resize.get(), record->maskMode);
    const int row = batchGrid->AppendEntry(wxString::FromUTF8(item.GetDisplayString(documentResolution)));
    const wxString key = wxString::Format("%lu", nextRecordKey++);
    batchGrid->SetCellValue(row, 1, key);
    batchGrid->SetReadOnly(row, 1);
    batchRecords[key] = std::move(record);
}

// Null when the row's hidden cell holds a key that batchRecords does not know.
batchItemData* VireoDlg::RecordOfRow(int row) const
{
    const auto found = batchRecords.find(batchGrid->GetCellValue(row, 1));
    return found != batchRecords.end() ? found->second.get() : nullptr;
}

void VireoDlg::ClearBatchList()
{
    // Rows and records are cleared together, so no record outlives its row.
    batchGrid->DeleteAllRows();
    batchRecords.clear();
}

void VireoDlg::OnAddClick(wxCommandEvent&)
{
    recheckPreviewOnZoom = false;
    ActionSet* effect = SelectedEffect();
    // Nothing is added without a selected effect or while the size fields ask for no size the host
    // can make.
    if (effect == nullptr || !SizeFieldsHoldASize())
        return;
    // The mask choice's index plus one, so that 0 stays free for no mask: the second item gives 2,
    // which hides the effect.
    const int maskMode = createMaskCheck->IsChecked() ? maskTypeChoice->GetSelection() + 1 : 0;
    AppendBatchRow(std::make_unique<batchItemData>(batchItemData {
        moduleChoice->GetStringSelection().utf8_string(), setChoice->GetStringSelection().utf8_string(),
        effectChoice->GetStringSelection().utf8_string(), GenerateResize(effect), maskMode}));
}

void VireoDlg::OnDeleteClick(wxCommandEvent&)
{
    recheckPreviewOnZoom = false;
    // Rows are walked from the last one up, so deleting a row does not shift the rows still to be
    // checked.
    for (int row = batchGrid->GetNumberRows() - 1; row >= 0; --row) {
        if (!batchGrid->IsInSelection(row, 0))
            continue;
        // The record is erased by the row's key before the row goes, while its cell can still be
        // read.
        batchRecords.erase(batchGrid->GetCellValue(row, 1));
        batchGrid->DeleteRows(row, 1);
    }
}

void VireoDlg::ShowBatchItems(bool show)
{
    batchColumnSizer->ShowItems(show);
    batchButtonSizer->ShowItems(show);
    // The note's visibility and the list's height are settled before the layout is redone.
    FitBatchNote();
    Relayout();
}

void VireoDlg::SetBatchNote(const wxString& text)
{
    // The label is compared with its line breaks turned into spaces, because Wrap puts breaks in;
    // without this, the same text would be relaid on every update.
    wxString shown = batchNote->GetLabel();
    shown.Replace("\n", " ");
    if (text == shown)
        return;
    batchNote->SetLabel(text);
    batchNote->Wrap(batchNote->GetMinSize().x);
    FitBatchNote();
    Relayout();
}

void VireoDlg::FitBatchNote()
{
    const bool noted = !batchNote->GetLabel().Strip(wxString::both).IsEmpty();
    batchNote->Show(showBatchCheck->IsChecked() && noted);
    // The note's place, with its border, goes to the list while there is no note.
    const int notePlace
        = batchNote->GetMinSize().y + 2 * batchNote->GetContainingSizer()->GetItem(batchNote)->GetBorder();
    // With a 30 px note and a 5 px border, a blank note makes the list 40 px taller than
    // batchListHeight.
    batchGrid->SetMinSize(wxSize(batchGrid->GetMinSize().x, batchListHeight + (noted ? 0 : notePlace)));
}

void VireoDlg::OnShowbatchClick(wxCommandEvent& event)
{
    ShowBatchItems(event.IsChecked());
}

void VireoDlg::OnLoadClick(wxCommandEvent&)
{
    LoadBatchDlg dialog(this, documentResolution);
    // While this flag is set, OnProxyUpdate makes no preview.
    subDialogOpen = true;
    if (dialog.ShowModal() == wxID_OK) {
        ClearBatchList();
        BatchSet set;
        std::string problem;
        // A read failure is reported, yet the loop below still adds whatever items set holds.
        if (!set.Read(dialog.GetBatchSet(), &problem))
            wxMessageBox(wxString::Format("The batch set '%s' could not be read%s",
                             wxString::FromUTF8(dialog.GetBatchSet()),
                             problem.empty() ? wxString(".") : ": " + wxString::FromUTF8(problem) + "."),
                "Load Batch Set", wxOK | wxICON_ERROR, this);
        for (const BatchItem* item : set.items) {
            // Entries whose effect the current registry lacks are reported and skipped, and the
            // rest still load.
            if (params->GetEffect(item->moduleName.c_str(), item->setName.c_str(), item->effectName.c_str())
                == nullptr) {
                wxMessageBox(wxString::Format("Unable to locate the item\nModule = %s\nSet = %s\nEffect = %s",
                                 wxString::FromUTF8(item->moduleName), wxString::FromUTF8(item->setName),
                                 wxString::FromUTF8(item->effectName)),
                    "Load Batch Set", wxOK | wxICON_INFORMATION, this);
                continue;
            }
            // The row takes its own copy of the resize step, so it does not depend on set after
            // this block.
            AppendBatchRow(std::make_unique<batchItemData>(
                batchItemData {item->moduleName, item->setName, item->effectName,
                    item->resize != nullptr ? std::make_unique<VireoResize>(*item->resize) : nullptr,
                    item->maskMode}));
        }
    }
    subDialogOpen = false;
}

void VireoDlg::OnSaveClick(wxCommandEvent&)
{
    SaveBatchDlg dialog(this);
    subDialogOpen = true;
    if (dialog.ShowModal() == wxID_OK) {
        BatchSet set;
        // The set keeps the rows' order and leaves out any row whose key has no record.
        for (int row = 0; row < batchGrid->GetNumberRows(); ++row) {
            if (const batchItemData* record = RecordOfRow(row))
                set.items.Add(new BatchItem(record->moduleName.c_str(), record->setName.c_str(),
                    record->effectName.c_str(), record->resize.get(), record->maskMode));
        }
        if (!set.Write(dialog.GetBatchSet(), documentResolution))
            wxMessageBox(wxString::Format("The batch set '%s' could not be saved.",
                             wxString::FromUTF8(dialog.GetBatchSet())),
                "Save Batch Set", wxOK | wxICON_ERROR, this);
    }
    subDialogOpen = false;
}
