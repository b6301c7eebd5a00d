// The main dialog's window: its controls and layout, its event table and enabling rules,
// and how it ends (OK, Cancel, Return and Escape).
#include "VireoDlg.h"

#include "controls/wxFocusPicture.h"
#include "controls/wxListBoxGrid.h"
#include "controls/wxRefocusTextCtrl.h"
#include "dialog/DialogBitmaps.h"
#include "host/HostQueries.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <algorithm>

namespace {

// The event table binds handlers by these IDs, so changing one moves or drops the handler that
// goes with it.
constexpr wxWindowID kDialogID = 10019;
constexpr wxWindowID kProxyID = 10029;
constexpr wxWindowID kModuleID = 10020;
constexpr wxWindowID kSetID = 10023;
constexpr wxWindowID kEffectID = 10024;
constexpr wxWindowID kMessageID = 10038;
constexpr wxWindowID kWidthID = 10010;
constexpr wxWindowID kHeightID = 10011;
constexpr wxWindowID kResolutionID = 10012;
constexpr wxWindowID kWidthUnitID = 10046;
constexpr wxWindowID kHeightUnitID = 10047;
constexpr wxWindowID kResolutionUnitID = 10048;
constexpr wxWindowID kMergeID = 10025;
constexpr wxWindowID kShowBatchID = 10026;
constexpr wxWindowID kCreateMaskID = 10044;
constexpr wxWindowID kMaskTypeID = 10045;
constexpr wxWindowID kProgressID = 10027;
constexpr wxWindowID kBatchNoteID = 10028;
constexpr wxWindowID kBatchGridID = 10002;
constexpr wxWindowID kHelpID = 10016;
constexpr wxWindowID kInfoID = 10030;
constexpr wxWindowID kLoadID = 10035;

// The batch note's lines at most.
constexpr int kBatchNoteWidth = 270;
// Displays narrower than this get the narrower dialog.
constexpr int kWideDisplay = 1061;

const char* const kCaption = "Norvane Dozerid";
const char* const kPreparingNote = "Preparing the preview of the picture...";
// Not the dialog's own title, which scripts look for to find the dialog.
const char* const kPreparingTitle = "Norvane Dozerid: preparing";

// A small window that says the dialog is being prepared, for as long as it lives.
class PreparingNote {
public:
    // The frame floats on the parent when one is given and stays out of the taskbar.
    explicit PreparingNote(wxWindow* parent)
        : frame(new wxFrame(parent, wxID_ANY, kPreparingTitle, wxDefaultPosition, wxDefaultSize,
            wxCAPTION | wxFRAME_NO_TASKBAR | (parent != nullptr ? wxFRAME_FLOAT_ON_PARENT : 0)))
    {
        auto* panel = new wxPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(panel, wxID_ANY, kPreparingNote), 0, wxALL, 20);
        panel->SetSizer(sizer);
        sizer->SetSizeHints(frame);
        frame->Centre(wxBOTH);
        frame->Show();
        frame->Update();
        // Painting and yielding let the note appear before the long work that follows blocks the
        // event loop.
        wxYield();
    }
    ~PreparingNote()
    {
        // Destroy defers the frame's deletion to the toolkit, and the note goes away as the object
        // leaves its scope.
        frame->Hide();
        frame->Destroy();
    }
    PreparingNote(const PreparingNote&) = delete;
    PreparingNote& operator=(const PreparingNote&) = delete;

private:
    wxFrame* frame;
};

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(VireoDlg, wxPSDialog);

bool DoUI(wxWindow* parent, VireoParams* params)
{
    VireoDlg dialog;
    // The parameters are set before Create, because creating the controls reads them.
    dialog.params = params;
    {
        // Reducing a large picture for the preview takes a while: a note shows that work is
        // under way until the dialog appears.
        const wxBusyCursor busy;
        const PreparingNote note(parent);
        // The preview data is prepared before the controls exist, since FinishControls fills the
        // preview bitmaps from it.
        dialog.InitPreviewImageData();
        dialog.Create(parent, kDialogID, kCaption, wxPoint(0, 90), wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
    }
    // Only OK counts as acceptance; every other end of the modal loop returns false.
    return dialog.ShowModal() == wxID_OK;
}

VireoDlg::VireoDlg()
    : prefs(std::make_unique<wxMacConfig>("Dozerid", "Norvane", wxEmptyString, wxEmptyString, 0))
{
}

VireoDlg::~VireoDlg()
{
    // ClosePreview runs here as well as in the OK and Cancel handlers, so it is reached however
    // the dialog object goes away.
    ClosePreview();
}

int VireoDlg::MinimumWidth(int previewWidth, int displayWidth)
{
    // With a 300-pixel preview, a 1920-wide display gives 300 + 548 = 848, and a 1024-wide display
    // gives 812.
    return previewWidth + (displayWidth < kWideDisplay ? 512 : 548);
}

bool VireoDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
    const wxSize& size, long style)
{
    // Command events from the dialog's controls stop at the dialog and do not reach its parent.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    wxPSDialog::Create(parent, id, caption, position, size, style, "dialog");
    CreateControls();
    if (GetSizer() != nullptr) {
        // The least width follows the preview, and the least height is the height passed in, 300
        // from DoUI.
        GetSizer()->SetMinSize(MinimumWidth(previewWidth, wxGetDisplaySize().GetWidth()), size.GetHeight());
        GetSizer()->Fit(this);
    }
    // Otherwise the dialog stays where it was placed, at the position passed to Create.
    if (OpenNewDocsAsTabs())
        Centre(wxBOTH);
    // FinishControls clears previewAvailable when no preview data was had, and then the zoom
    // cursor is not set.
    if (previewAvailable)
        proxyBitmap->SetCursor(GetZoomCursor("ZoomIn.png"));
    const ActionSet* effect = SelectedEffect();
    // With no effect selected, the message area is given null.
    SetMessage(effect != nullptr ? effect->message : nullptr);
    return true;
}

void VireoDlg::CreateControls()
{
    const bool tips = ShowToolTips();
    const auto tip = [tips](wxWindow* window, const char* text) {
        if (tips)
            window->SetToolTip(text);
    };

    auto* topSizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(topSizer);

    // Left: the preview.
    auto* previewColumn = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(previewColumn, 0, wxEXPAND | wxALL, 0);
    // The picture starts with the progress bitmap; FinishControls fixes it at the preview's size.
    proxyBitmap = new wxFocusPicture(
        this, kProxyID, GetBitmapResource("progress0.xpm"), wxDefaultPosition, wxSize(48, 10));
    previewColumn->Add(proxyBitmap, 0, wxLEFT | wxRIGHT | wxTOP, 15);
    previewNote = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
        wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
    // Room for a caption of three lines, so that a long one does not move the controls.
    previewNote->SetMinSize(wxSize(-1, 3 * previewNote->GetCharHeight()));
    previewColumn->Add(previewNote, 0, wxEXPAND | wxALL, 5);

    // Right: the controls and their buttons above, the batch list and its buttons below.
    auto* rightArea = new wxFlexGridSizer(2, 2, 0, 0);
    rightArea->AddGrowableCol(0);
    topSizer->Add(rightArea, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    auto* controlsColumn = new wxBoxSizer(wxVERTICAL);
    rightArea->Add(controlsColumn, 0, wxEXPAND | wxALL, 5);

    auto* modulesSizer = new wxStaticBoxSizer(wxVERTICAL, this, "Dozerid Modules");
    controlsColumn->Add(modulesSizer, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    modulesSizer->Add(new wxStaticText(this, wxID_STATIC, "Please select a Module, Set, and Effect"), 0,
        wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Label and choice pairs, one per row; only the choice column grows.
    auto* choiceGrid = new wxFlexGridSizer(0, 2, 0, 0);
    choiceGrid->AddGrowableCol(1);
    modulesSizer->Add(choiceGrid, 0, wxEXPAND | wxALL, 5);
    // Only the module choice gets a fixed width (250); the others take -1 and fill the growable
    // column.
    const auto addChoice = [&](const char* label, wxWindowID id, int width, const char* tooltip) {
        choiceGrid->Add(new wxStaticText(this, wxID_STATIC, label), 0,
            wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* choice = new wxChoice(this, id, wxDefaultPosition, wxSize(width, -1));
        tip(choice, tooltip);
        choiceGrid->Add(choice, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return choice;
    };
    moduleChoice = addChoice("Module:", kModuleID, 250, "Select the Dozerid Module");
    setChoice = addChoice("Set:", kSetID, -1, "Select the Dozerid Module Set");
    effectChoice = addChoice("Effect:", kEffectID, -1, "Select the Dozerid Module Effect");

    auto* messageSizer = new wxStaticBoxSizer(wxVERTICAL, this, "Message");
    controlsColumn->Add(messageSizer, 0, wxEXPAND | wxALL, 0);
    auto* messageColumn = new wxBoxSizer(wxVERTICAL);
    messageSizer->Add(messageColumn, 0, wxEXPAND, 0);
    messageText = new wxStaticText(
        this, kMessageID, wxEmptyString, wxDefaultPosition, wxSize(-1, 53), wxST_NO_AUTORESIZE);
    tip(messageText, "Module message area");
    // A long message wraps in the column instead of widening it.
    messageText->SetMinSize(wxSize(1, 53));
    // A little room between the message and the box's frame, which the toolkit's box lacks.
    messageColumn->Add(messageText, 0, wxEXPAND | wxALL, 5);
    // Width and height on a row, the resolution below them, so that the window keeps its
    // least width.
    auto* sizeGrid = new wxFlexGridSizer(0, 7, 4, 0);
    messageColumn->Add(sizeGrid, 0, wxALL, 5);
    // Numbers only: digits and the decimal point.
    wxTextValidator sizeCharacters(wxFILTER_INCLUDE_CHAR_LIST);
    sizeCharacters.SetCharIncludes("0123456789.");
    // Wide enough for the six digits and the point that "%g" writes.
    const int fieldWidth = std::max(60, GetTextExtent("0000.000").GetWidth() + 2 * GetCharWidth());
    // Each field with its label before it and its unit after it. A set without size fields
    // keeps their room, so that the window and its buttons do not move from set to set.
    constexpr int kKeepRoom = wxRESERVE_SPACE_EVEN_IF_HIDDEN;
    const auto addSizeField = [&](const char* label, wxWindowID id, wxStaticText** labelControl,
                                  wxWindowID unitId, wxStaticText** unitControl) {
        *labelControl = new wxStaticText(this, wxID_STATIC, label);
        sizeGrid->Add(*labelControl, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | kKeepRoom);
        auto* field = new wxRefocusTextCtrl(
            this, id, wxEmptyString, wxDefaultPosition, wxSize(fieldWidth, -1), 0, sizeCharacters);
        sizeGrid->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | kKeepRoom, 3);
        *unitControl = new wxStaticText(this, unitId, "px");
        sizeGrid->Add(*unitControl, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | kKeepRoom, 3);
        return field;
    };
    widthText = addSizeField("Width:", kWidthID, &widthLabel, kWidthUnitID, &widthUnit);
    sizeGrid->AddSpacer(12);
    heightText = addSizeField("Height:", kHeightID, &heightLabel, kHeightUnitID, &heightUnit);
    resolutionText
        = addSizeField("Resolution:", kResolutionID, &resolutionLabel, kResolutionUnitID, &resolutionUnit);
    resolutionUnit->SetLabel("ppi");

    auto* optionRow = new wxBoxSizer(wxHORIZONTAL);
    controlsColumn->Add(optionRow, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    mergeCheck = new wxCheckBox(this, kMergeID, "Merge Results");
    mergeCheck->SetValue(false);
    tip(mergeCheck, "Select to merge results of effect or batch into a single layer.");
    optionRow->Add(mergeCheck, 1, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    showBatchCheck = new wxCheckBox(this, kShowBatchID, "Show Batch Options");
    showBatchCheck->SetValue(false);
    tip(showBatchCheck, "Select to show batch options");
    optionRow->Add(showBatchCheck, 0, wxALL, 0);

    auto* maskRow = new wxBoxSizer(wxHORIZONTAL);
    controlsColumn->Add(maskRow, 0, 0, 5);
    const char* const maskTip = "Select to create a layer mask to show or hide the effect.";
    createMaskCheck = new wxCheckBox(this, kCreateMaskID, "Create Layer Mask: ");
    createMaskCheck->SetValue(false);
    tip(createMaskCheck, maskTip);
    maskRow->Add(createMaskCheck, 0, wxALIGN_CENTER_VERTICAL, 0);
    const wxString maskTypes[] = {"Show Effect", "Hide Effect"};
    // Index 0 shows the effect and index 1 hides it; OnOkClick reads selection 1 as hideEffect.
    maskTypeChoice = new wxChoice(this, kMaskTypeID, wxDefaultPosition, wxDefaultSize, 2, maskTypes);
    tip(maskTypeChoice, maskTip);
    maskRow->Add(maskTypeChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);

    // The dialog's buttons.
    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    rightArea->Add(buttonColumn, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    const auto addButton = [&](wxBoxSizer* sizer, wxWindowID id, const char* label, const char* tooltip) {
        auto* button = new wxButton(this, id, label);
        if (tooltip != nullptr)
            tip(button, tooltip);
        sizer->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        return button;
    };
    // As the default button, OK takes Return where the toolkit gives it to the default.
    addButton(buttonColumn, wxID_OK, "&OK", nullptr)->SetDefault();
    addButton(buttonColumn, wxID_CANCEL, "&Cancel", nullptr);
    addButton(buttonColumn, kHelpID, "&Help", "Select to open the User Guide for the selected module");
    // OnInfoUpdate switches this label to "About" while Ctrl or Alt is held.
    addButton(buttonColumn, kInfoID, "Info",
        "Select to display information about the selected module; hold Ctrl or Alt for the About box.");
    previewCheck = new wxCheckBox(this, wxID_PREVIEW, "Preview");
    previewCheck->SetValue(false);
    tip(previewCheck, "Select to preview the effect or batch set.");
    buttonColumn->Add(previewCheck, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    progressBitmap = new wxStaticBitmap(
        this, kProgressID, GetBitmapResource("progress0.xpm"), wxDefaultPosition, wxSize(48, 10), 0);
    buttonColumn->Add(progressBitmap, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // The batch list.
    batchColumnSizer = new wxBoxSizer(wxVERTICAL);
    rightArea->Add(batchColumnSizer, 0, wxEXPAND | wxALL, 5);
    auto* batchSizer = new wxStaticBoxSizer(wxVERTICAL, this, "Batch");
    batchColumnSizer->Add(batchSizer, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    batchNote = new wxStaticText(this, kBatchNoteID,
        "Preview is unavailable when the batch list contains a Module, Set, and Effect which cannot be "
        "previewed.",
        wxDefaultPosition, wxSize(-1, 35), wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
    // Wrapped at the fixed width so that the note takes up to three lines.
    batchNote->Wrap(kBatchNoteWidth);
    // The note's own width would be that of its text on one line: its wrapped size is set.
    batchNote->SetMinSize(wxSize(kBatchNoteWidth, std::max(35, 3 * batchNote->GetCharHeight())));
    batchSizer->Add(batchNote, 0, wxEXPAND | wxALL, 5);
    batchGrid = new wxListBoxGrid(
        this, kBatchGridID, wxDefaultPosition, wxSize(300, 150), wxVSCROLL | wxBORDER_SUNKEN, false);
    // Two columns, the second of which CreateBatchGrid hides.
    batchGrid->CreateList(2, 270);
    batchSizer->Add(batchGrid, 0, wxEXPAND | wxALL, 5);

    batchButtonSizer = new wxBoxSizer(wxVERTICAL);
    rightArea->Add(batchButtonSizer, 0, wxEXPAND | wxALL, 5);
    addButton(batchButtonSizer, wxID_ADD, "Add", "Add the Module, Set, and Effect to the Batch Set");
    addButton(batchButtonSizer, wxID_DELETE, "&Delete", "Delete Batch Set");
    addButton(batchButtonSizer, kLoadID, "Load", "Load Batch Set");
    addButton(batchButtonSizer, wxID_SAVE, "&Save", "Save Batch set");

    // Runs last, because it reads and fills controls created above.
    FinishControls();
}

void VireoDlg::FinishControls()
{
    proxyBitmap->Bind(wxEVT_LEFT_DOWN, &VireoDlg::OnLeftDown, this);
    proxyBitmap->Bind(wxEVT_MOTION, &VireoDlg::OnMotion, this);
    proxyBitmap->Bind(wxEVT_LEAVE_WINDOW, &VireoDlg::OnLeaveWindow, this);
    proxyBitmap->Bind(wxEVT_CHAR, &VireoDlg::OnPictureKey, this);
    // The new size starts as the document's own, so an untouched dialog keeps it.
    newWidth = documentWidth;
    newHeight = documentHeight;
    newResolution = documentResolution;
    InitModuleList();
    CreateBatchGrid();

    // The batch, mask and mask-type settings start from the parameters of the last run.
    showBatchCheck->SetValue(params->showBatch);
    ShowBatchItems(params->showBatch);
    createMaskCheck->SetValue(params->createMask);
    maskTypeChoice->SetSelection(params->hideEffect ? 1 : 0);

    // All four preview bitmaps share the preview's size and are 24-bit.
    for (wxBitmap* bitmap : {&fitPlainBitmap, &fitPreviewBitmap, &zoomPlainBitmap, &zoomPreviewBitmap})
        bitmap->Create(previewWidth, previewHeight, 24);
    // The preview document is in front since it was built.
    if (!GetPreviewImageData(fitPlainBitmap)) {
        // Without preview data the picture is plain grey, and Create then sets no zoom cursor.
        previewAvailable = false;
        wxMemoryDC dc(fitPlainBitmap);
        dc.SetBackground(*wxGREY_BRUSH);
        dc.Clear();
    }
    // Puts the user's document back in front of the preview document.
    SetFrontImage(userDocumentID);
    // Equal least and greatest sizes fix the picture at the preview's size.
    proxyBitmap->SetMinSize(wxSize(previewWidth, previewHeight));
    proxyBitmap->SetMaxSize(wxSize(previewWidth, previewHeight));
    ShowPicture(fitPlainBitmap);
}

void VireoDlg::CreateBatchGrid()
{
    // Exactly three entries of three lines show; the hidden second column keeps each
    // row's key.
    batchGrid->SetFont(GetFont());
    // With an entry height of 45 pixels, the list is 3 × 45 + 4 = 139 pixels high.
    batchListHeight = 3 * batchGrid->MeasureEntryHeight() + 4;
    batchGrid->SetMinSize(wxSize(batchGrid->GetDefaultColSize() + 4, batchListHeight));
    batchGrid->DisableDragColMove();
    batchGrid->DisableDragColSize();
    batchGrid->DisableDragRowSize();
    // A least acceptable width of 0 lets the key column shrink to nothing.
    batchGrid->SetColMinimalAcceptableWidth(0);
    batchGrid->SetColSize(1, 0);
}

void VireoDlg::Relayout()
{
    // Before the dialog is shown there is nothing to lay out again, and Create fits it once
    // itself.
    if (!IsShown())
        return;
    Layout();
    Fit();
    Refresh();
    Update();
}

void VireoDlg::OnOkUpdate(wxUpdateUIEvent& event)
{
    // OK is disabled only while the batch is shown and empty. OnOkClick checks again, because
    // Return reaches it through OnChar whatever the button's state.
    event.Enable(!showBatchCheck->IsChecked() || batchGrid->GetNumberRows() > 0);
}

void VireoDlg::OnSaveUpdate(wxUpdateUIEvent& event)
{
    event.Enable(batchGrid->GetNumberRows() > 0);
}

void VireoDlg::OnDeleteUpdate(wxUpdateUIEvent& event)
{
    // Delete needs at least one selected row.
    event.Enable(!batchGrid->GetSelectedRows().IsEmpty());
}

void VireoDlg::OnMasktypeUpdate(wxUpdateUIEvent& event)
{
    event.Enable(createMaskCheck->IsChecked());
}

void VireoDlg::OnInfoUpdate(wxUpdateUIEvent& event)
{
    // The label follows the keys on each UI update, so it changes while the dialog is idle.
    event.SetText(wxGetKeyState(WXK_CONTROL) || wxGetKeyState(WXK_ALT) ? "About" : "Info");
}

void VireoDlg::OnOkClick(wxCommandEvent&)
{
    const bool batchShown = showBatchCheck->IsChecked();
    // Checked before anything changes: the dialog stays open as it was.
    if (batchShown && batchGrid->GetNumberRows() == 0) {
        wxMessageBox(
            "Please add at least one Set and Effect to the Batch list.", kCaption, wxOK | wxICON_ERROR, this);
        return;
    }
    if (!batchShown && !SizeFieldsHoldASize())
        return;
    // A preview still being drawn is flagged as interrupted before it is closed.
    if (previewBusy)
        previewInterrupted = true;
    ClosePreview();

    params->mergeResults = mergeCheck->IsChecked();
    params->createMask = createMaskCheck->IsChecked();
    params->hideEffect = maskTypeChoice->GetSelection() == 1;
    params->showBatch = batchShown;
    params->moduleName = moduleChoice->GetStringSelection().utf8_string();
    params->setName = setChoice->GetStringSelection().utf8_string();
    params->effectName = effectChoice->GetStringSelection().utf8_string();
    // Whatever batch the parameters held is replaced by the one built below.
    params->batch.Clear(false, true);

    if (batchShown) {
        for (int row = 0; row < batchGrid->GetNumberRows(); ++row) {
            // Rows that have no record are skipped.
            const batchItemData* record = RecordOfRow(row);
            if (record == nullptr)
                continue;
            params->batch.Add(new VireoAction(record->moduleName.c_str(), record->setName.c_str(),
                record->effectName.c_str(), nullptr, record->resize.get(), record->maskMode));
        }
    } else {
        // A single effect gets a resize made for the selected effect, or for none.
        const std::unique_ptr<VireoResize> resize = GenerateResize(SelectedEffect());
        int maskMode = 0;
        // Mask mode 0 means no mask, 1 shows the effect and 2 hides it. When results are merged
        // the mode stays 0 and createMask stays as the user set it.
        if (!params->mergeResults && params->createMask) {
            maskMode = params->hideEffect ? 2 : 1;
            params->createMask = false; // the entry carries the mask
        }
        // Resolved by name for the document's own size when the run starts.
        params->batch.Add(new VireoAction(params->moduleName.c_str(), params->setName.c_str(),
            params->effectName.c_str(), nullptr, resize.get(), maskMode));
    }
    // The parameters are complete before the dialog ends, since Execute reads them once DoUI
    // returns.
    EndDialog(wxID_OK);
}

void VireoDlg::OnCancelClick(wxCommandEvent&)
{
    if (previewBusy)
        previewInterrupted = true;
    ClosePreview();
    EndDialog(wxID_CANCEL);
}

void VireoDlg::OnChar(wxKeyEvent& event)
{
    // Both handlers ignore their event, so an empty one is enough.
    wxCommandEvent click;
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    // Return and numpad Enter go through the same checks as clicking OK, and Escape through the
    // same ones as Cancel.
    case WXK_NUMPAD_ENTER: OnOkClick(click); break;
    case WXK_ESCAPE: OnCancelClick(click); break;
    // Other keys are skipped on, so the focused control still gets them.
    default: event.Skip(); break;
    }
}

// The event table (to the end of the file, which the formatter leaves as it is).
// clang-format off
wxBEGIN_EVENT_TABLE(VireoDlg, wxPSDialog)
    EVT_CHAR(VireoDlg::OnChar)
    EVT_UPDATE_UI(kProxyID, VireoDlg::OnProxyUpdate)
    EVT_CHOICE(kModuleID, VireoDlg::OnModuleSelected)
    EVT_CHOICE(kSetID, VireoDlg::OnSetSelected)
    EVT_CHOICE(kEffectID, VireoDlg::OnEffectSelected)
    EVT_TEXT(kWidthID, VireoDlg::OnWidthTextUpdated)
    EVT_TEXT(kHeightID, VireoDlg::OnHeightTextUpdated)
    EVT_TEXT(kResolutionID, VireoDlg::OnResolutionTextUpdated)
    EVT_CHECKBOX(kShowBatchID, VireoDlg::OnShowbatchClick)
    EVT_UPDATE_UI(kMaskTypeID, VireoDlg::OnMasktypeUpdate)
    EVT_BUTTON(wxID_OK, VireoDlg::OnOkClick)
    EVT_UPDATE_UI(wxID_OK, VireoDlg::OnOkUpdate)
    EVT_BUTTON(wxID_CANCEL, VireoDlg::OnCancelClick)
    EVT_BUTTON(kHelpID, VireoDlg::OnHelpClick)
    EVT_BUTTON(kInfoID, VireoDlg::OnInfoClick)
    EVT_UPDATE_UI(kInfoID, VireoDlg::OnInfoUpdate)
    EVT_UPDATE_UI(wxID_PREVIEW, VireoDlg::OnPreviewUpdate)
    EVT_BUTTON(wxID_ADD, VireoDlg::OnAddClick)
    EVT_BUTTON(wxID_DELETE, VireoDlg::OnDeleteClick)
    EVT_UPDATE_UI(wxID_DELETE, VireoDlg::OnDeleteUpdate)
    EVT_BUTTON(kLoadID, VireoDlg::OnLoadClick)
    EVT_BUTTON(wxID_SAVE, VireoDlg::OnSaveClick)
    EVT_UPDATE_UI(wxID_SAVE, VireoDlg::OnSaveUpdate)
    EVT_TIMER(VireoDlg::kPreviewTimerID, VireoDlg::OnTimer)
wxEND_EVENT_TABLE()
