// What the main dialog's preview area shows: the picture with or without the effect for
// the current choices, made when they change, and the captions that say how far a
// preview can be trusted.
#include "VireoDlg.h"
#include "controls/wxFocusPicture.h"
#include "controls/wxListBoxGrid.h"
#include "controls/wxRefocusTextCtrl.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

const char* const kEmptyBatchNote = "The OK button and Preview are unavailable until a Module, Set, and "
                                    "Effect are added to the batch list.";
const char* const kOnlyAt100 = "Preview is only accurate at 100%.";
const char* const kNoBackground = "Preview may be inaccurate due to a lack of background layer in the image.";
const char* const kUnavailable = "Preview is unavailable.";
const char* const kHiddenByMask = "Hide Effect: the picture looks unchanged until the layer mask is painted, "
                                  "and a flat file is written unchanged (dozerid apply --layers keeps the "
                                  "effect's layer).";

} // namespace

wxString VireoDlg::GeneratePreviewID() const
{
    // "" and "Z" (zoomed) show the picture without effect; every other ID names a preview.
    wxString id = zoomed ? "Z" : "";
    // A mask that hides the effect leaves the picture as it was: it is shown so.
    if (!previewCheck->IsChecked() || MaskHidesEffect())
        return id;
    if (showBatchCheck->IsChecked()) {
        // Each row's key names its entry for as long as the row lives.
        if (batchGrid->GetNumberRows() > 0)
            id += "B";
        for (int row = 0; row < batchGrid->GetNumberRows(); ++row)
            id += "\t" + batchGrid->GetCellValue(row, 1);
        return id;
    }
    // Names, not the effect's address: a rebuilt registry keeps the names.
    id += "E" + moduleChoice->GetStringSelection() + "\t" + setChoice->GetStringSelection() + "\t"
        + effectChoice->GetStringSelection();
    for (const wxRefocusTextCtrl* field : {widthText, heightText, resolutionText}) {
        if (field->IsShown())
            id += "\t" + field->GetValue();
    }
    return id;
}

bool VireoDlg::CanPreview() const
{
    const auto previewable = [this](const ActionSet* effect) {
        return effect != nullptr && (zoomed ? effect->previewableZoomed : effect->previewable);
    };
    if (!showBatchCheck->IsChecked())
        return previewable(SelectedEffect());
    if (batchGrid->GetNumberRows() == 0)
        return false;
    for (int row = 0; row < batchGrid->GetNumberRows(); ++row) {
        const batchItemData* record = RecordOfRow(row);
        if (record == nullptr || !previewable(record->Effect(*params)))
            return false;
    }
    return true;
}

bool VireoDlg::MaskHidesEffect() const
{
    // Batch entries carry their own masks unless the batch is merged.
    return createMaskCheck->IsChecked() && maskTypeChoice->GetSelection() == 1
        && (!showBatchCheck->IsChecked() || mergeCheck->IsChecked());
}

bool VireoDlg::BatchEntryHidesEffect() const
{
    for (int row = 0; row < batchGrid->GetNumberRows(); ++row) {
        const batchItemData* record = RecordOfRow(row);
        if (record != nullptr && record->maskMode == 2)
            return true;
    }
    return false;
}

void VireoDlg::ShowPlainPicture()
{
    ShowPicture(zoomed ? zoomPlainBitmap : fitPlainBitmap);
}

void VireoDlg::OnProxyUpdate(wxUpdateUIEvent&)
{
    if (subDialogOpen)
        return;
    const wxString id = GeneratePreviewID();
    // While a preview is being made, only another one is news.
    if (id == shownPreviewID || (previewBusy && id == runningPreviewID))
        return;
    const wxBusyCursor busy;
    if (id.empty() || id == "Z") {
        ShowPlainPicture();
        shownPreviewID = id;
        return;
    }
    if (id != lastPreviewID) {
        switch (GeneratePreview()) {
        case 2: return; // the running preview makes it when it has stopped
        case 0:
            previewCheck->SetValue(false);
            ShowPlainPicture();
            shownPreviewID = zoomed ? "Z" : "";
            return;
        }
    }
    // The preview made last, which a request queued meanwhile may have replaced.
    ShowPicture(lastPreviewID.StartsWith("Z") ? zoomPreviewBitmap : fitPreviewBitmap);
    shownPreviewID = lastPreviewID;
}

void VireoDlg::OnPreviewUpdate(wxUpdateUIEvent& event)
{
    const bool batchShown = showBatchCheck->IsChecked();
    const bool batchEmpty = batchGrid->GetNumberRows() == 0;
    const bool offered = previewAvailable && !(batchShown && batchEmpty);
    event.Enable(offered);
    if (!offered)
        previewCheck->SetValue(false);

    const wxString caption = previewNote->GetLabel();
    wxString newNote = batchNote->GetLabel();
    newNote.Replace("\n", " ");
    wxString newCaption = caption;
    if (CanPreview()) {
        if (batchShown)
            newNote = " ";
        newCaption = " ";
    } else {
        if (batchShown)
            newNote = batchEmpty ? kEmptyBatchNote : " ";
        newCaption = batchShown && batchEmpty ? " " : kOnlyAt100;
    }
    if (noBackgroundLayer && newCaption == " ")
        newCaption = kNoBackground;
    if (MaskHidesEffect() || (batchShown && BatchEntryHidesEffect()))
        newCaption = kHiddenByMask;
    if (!previewAvailable)
        newCaption = kUnavailable;

    SetBatchNote(newNote);
    if (newCaption != caption) {
        previewNote->SetLabel(newCaption);
        // Only the long note is wrapped, to the picture's width: the others fit on one line.
        if (newCaption == kHiddenByMask)
            previewNote->Wrap(previewWidth);
    }
}
