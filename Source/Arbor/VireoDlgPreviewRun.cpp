// Making one preview: the selected effect or the batch played on the preview document
// inside one history state, its pixels read back, the lamps lit in turn meanwhile, and
// the playing stopped when the user holds Alt, ends the dialog or asks for another preview.
#include "PITerms.h"
#include "PlayAction.h"
#include "Vireo.h"
#include "VireoDlg.h"
#include "controls/wxListBoxGrid.h"
#include "dialog/DialogBitmaps.h"
#include "host/HostPlays.h"
#include "host/HostQueries.h"
#include "host/PreviewDocumentPlays.h"
#include "run/CollectedErrors.h"
#include "run/RunLog.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace {

// How often the lamps move on, in milliseconds.
constexpr long kTick = 250;

} // namespace

int VireoDlg::GeneratePreview()
{
    if (previewBusy) {
        previewRequeued = true;
        previewInterrupted = true;
        return 2;
    }
    // Effects must never play on another document than the copy.
    if (!previewAvailable || !SetFrontImage(previewDocumentID))
        return 0;
    previewBusy = true;
    previewInterrupted = false;
    wxTimer timer(this, kPreviewTimerID);
    timer.Start(kTick);

    int result = previewCheck->IsChecked() && GeneratePreviewImageData() ? 1 : 0;

    timer.Stop();
    progressBitmap->SetBitmap(GetBitmapResource("progress0.xpm"));
    previewBusy = false;
    SetFrontImage(userDocumentID);
    if (closeAfterPreview) {
        closeAfterPreview = false;
        previewRequeued = false;
        ClosePreview();
        result = 0;
    }
    if (previewRequeued) {
        previewRequeued = false;
        result = GeneratePreview();
    }
    previewInterrupted = false;
    return result;
}

bool VireoDlg::GeneratePreviewImageData()
{
    SelectSnapshot(zoomed ? "Zoom" : "Preview");
    runningPreviewID = GeneratePreviewID();
    PIErr result = piNoErr;
    {
        // Error lines are shown together once the preview has stopped.
        const CollectedErrors errors;
        result = SuspendHistoryOfTarget(ExecutePreview, this, "Vireo Preview");
        if (result != piNoErr && !previewInterrupted) {
            previewCheck->SetValue(false);
            char mode[32];
            GetMode(mode, sizeof mode);
            LogError("Image: %g x %g (%g ppi) %d-bit %s", documentWidth, documentHeight, documentResolution,
                GetImageDepth(), mode);
            LogError("Error generating preview");
        }
    }
    // An effect may have left another document in front.
    if (result != piNoErr || !SetFrontImage(previewDocumentID))
        return false;
    MergeVisible();
    const bool read = GetPreviewImageData(zoomed ? zoomPreviewBitmap : fitPreviewBitmap);
    // Every preview starts from a snapshot: the states it left would only pile up.
    ClearHistory();
    if (read)
        lastPreviewID = runningPreviewID;
    return read;
}

PIErr VireoDlg::ExecutePreview(void* dialog)
{
    return static_cast<VireoDlg*>(dialog)->ExecutePreview();
}

PIErr VireoDlg::ExecutePreview()
{
    previewStopWatch.Start();
    CS6ActionPlayer player;
    if (grayscaleDocument)
        ConvertMode(classGrayscale);
    DocumentSize size = Document();
    const PIErr result = showBatchCheck->IsChecked() ? ExecutePreviewBatch(player, size)
                                                     : ExecutePreviewEffect(player, size);
    if (grayscaleDocument) {
        MergeVisible();
        ConvertMode(classRGBColorMode);
    }
    return result;
}

PIErr VireoDlg::ExecutePreviewBatch(CS6ActionPlayer& player, DocumentSize& size)
{
    for (int row = 0; row < batchGrid->GetNumberRows(); ++row) {
        // What the user did meanwhile may have changed the list.
        if (previewInterrupted)
            return 1;
        const batchItemData* record = RecordOfRow(row);
        if (record == nullptr)
            continue;
        if (record->resize != nullptr)
            ApplyResize(*record->resize, size);
        // Its mask hides the effect in the result.
        if (record->maskMode == 2)
            continue;
        params->moduleName = moduleChoice->GetStringSelection().utf8_string();
        params->setName = setChoice->GetStringSelection().utf8_string();
        params->effectName = effectChoice->GetStringSelection().utf8_string();
        if (RegenerateModules(size))
            InitModuleList();
        const PIErr result = PlayPreviewEffect(
            player, record->Effect(*params), record->moduleName, record->setName, record->effectName);
        if (result != piNoErr)
            return result;
    }
    return piNoErr;
}

PIErr VireoDlg::ExecutePreviewEffect(CS6ActionPlayer& player, DocumentSize& size)
{
    if (const std::unique_ptr<VireoResize> resize = GenerateResize(SelectedEffect()))
        ApplyResize(*resize, size);
    RegenerateModules(size);
    return PlayPreviewEffect(player, SelectedEffect(), moduleChoice->GetStringSelection().utf8_string(),
        setChoice->GetStringSelection().utf8_string(), effectChoice->GetStringSelection().utf8_string());
}

PIErr VireoDlg::PlayPreviewEffect(
    CS6ActionPlayer& player, const ActionSet* effect, std::string module, std::string set, std::string name)
{
    // Effects must never play on another document than the copy.
    PIErr result = static_cast<PIErr>(errEffectNotFound);
    if (effect != nullptr && SetFrontImage(previewDocumentID))
        result = static_cast<PIErr>(player.Play(effect, InterruptTimer, this));
    if (result != piNoErr && !previewInterrupted)
        LogError("Error executing %s/%s/%s", module, set, name);
    return result;
}

bool VireoDlg::RegenerateModules(const DocumentSize& size)
{
    // The modules' conditions are about the user's image (its mode, profile, camera
    // data), which the RGB copy no longer shows.
    SetFrontImage(userDocumentID);
    const bool rebuilt = params->RegenerateModules(size.width, size.height, size.resolution);
    SetFrontImage(previewDocumentID);
    return rebuilt;
}

bool VireoDlg::InterruptTimer(void* dialog)
{
    return static_cast<VireoDlg*>(dialog)->InterruptTimer();
}

bool VireoDlg::InterruptTimer()
{
    if (previewStopWatch.Time() > kTick) {
        Tick();
        previewStopWatch.Start();
    }
    // The host plays outside the dialog's event loop: here the dialog follows the user,
    // the timer and its own updates.
    wxTheApp->Yield(true);
    // A change of what the preview would show makes this one stop and the newer one follow.
    if (GeneratePreviewID() != runningPreviewID) {
        previewRequeued = true;
        previewInterrupted = true;
    }
    return previewInterrupted;
}

void VireoDlg::OnTimer(wxTimerEvent&)
{
    Tick();
}

void VireoDlg::Tick()
{
    if (wxGetKeyState(WXK_ALT)) {
        previewInterrupted = true;
        return;
    }
    progressBitmap->SetBitmap(GetBitmapResource(wxString::Format("progress%d.xpm", progressFrame)));
    progressFrame = progressFrame % 4 + 1;
}
