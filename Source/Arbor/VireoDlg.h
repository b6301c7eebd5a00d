// The engine's main dialog: choose a module, set and effect, size a resizing effect,
// ask for a layer mask and merging, build, load and save a batch list, open a module's
// user guide or web page, and watch the effect or the batch previewed on a reduced copy
// of the document (fitted, or a crop at 100 %); OK writes the choices into the run's
// parameters.
#pragma once

#include "VireoParams.h"
#include "VireoResizeRequest.h"
#include "controls/wxPSDialog.h"
#include "host/Preferences.h"

#include <wx/bitmap.h>
#include <wx/stopwatch.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

class CS6ActionPlayer;
class wxBoxSizer;
class wxCheckBox;
class wxFocusPicture;
class wxChoice;
class wxListBoxGrid;
class wxRefocusTextCtrl;
class wxStaticBitmap;
class wxStaticText;
class wxTimerEvent;

// One row of the batch list: the entry its hidden cell names. It holds the effect by its
// names: the registry is rebuilt for previews at other sizes.
struct batchItemData {
    std::string moduleName;
    std::string setName;
    std::string effectName;
    std::unique_ptr<VireoResize> resize; // the row's own copy, or none
    int maskMode; // 0 none, 1 shows the effect, 2 hides it

    // The row's effect in the registry as it is now; null when it holds none of these names.
    ActionSet* Effect(const VireoParams& params) const
    {
        return params.GetEffect(moduleName.c_str(), setName.c_str(), effectName.c_str());
    }
};

// Shows the dialog for params; true when the user confirmed with OK (params then hold the
// batch to run).
bool DoUI(wxWindow* parent, VireoParams* params);

class VireoDlg : public wxPSDialog {
public:
    VireoDlg();
    ~VireoDlg() override;

    // Takes the facts of the front document and builds the preview document from it;
    // before Create.
    void InitPreviewImageData();
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
        const wxSize& size, long style);

    // The dialog's least width for a preview area previewWidth wide on a display displayWidth wide.
    static int MinimumWidth(int previewWidth, int displayWidth);

    void InitModuleList();
    void InitSetList(ActionModule* module);
    void InitActionList(ActionFile* set);
    void SetMessage(const char* text);
    void SetResampleType(int type);
    // The resize step the size fields ask of effect, owned by the caller; none when they
    // ask for no change or the effect does not resize.
    std::unique_ptr<VireoResize> GenerateResize(const ActionSet* effect) const;
    void ShowBatchItems(bool show);

    VireoParams* params = nullptr; // set before Create

private:
    void CreateControls() override;
    void FinishControls();
    void CreateBatchGrid();

    // Selection.
    void OnModuleSelected(wxCommandEvent& event);
    void OnSetSelected(wxCommandEvent& event);
    void OnEffectSelected(wxCommandEvent& event);
    // What the choices name, in the registry as it is now; null when it holds no such item.
    ActionModule* SelectedModule() const;
    ActionFile* SelectedSet() const;
    ActionSet* SelectedEffect() const;
    void SelectionChanged();

    // Size fields.
    void DisplayWidth();
    void DisplayHeight();
    void DisplayResolution();
    void DisplayLength(wxRefocusTextCtrl* field, double points);
    void OnWidthTextUpdated(wxCommandEvent& event);
    void OnHeightTextUpdated(wxCommandEvent& event);
    void OnResolutionTextUpdated(wxCommandEvent& event);
    // The length typed into field, in points; none unless it is a number above 0.
    std::optional<double> TypedLength(const wxRefocusTextCtrl* field) const;
    // What keeps the shown size fields from asking for a size the host can make, naming the
    // first such field (into *field); empty when they ask for one.
    wxString SizeFieldsProblem(wxRefocusTextCtrl** field) const;
    // Says so and puts the caret into the field when the size fields ask for no size the
    // host can make; true when they ask for one.
    bool SizeFieldsHoldASize();
    // Takes request as the size the fields ask for when every length it gives is sound.
    bool Accept(const ResizeRequest& request);
    DocumentSize Document() const { return {documentWidth, documentHeight, documentResolution}; }
    ResizeRequest Request() const { return {lastEdited, newWidth, newHeight, newResolution}; }
    void Relayout();

    // Batch list.
    void OnAddClick(wxCommandEvent& event);
    void OnDeleteClick(wxCommandEvent& event);
    void OnShowbatchClick(wxCommandEvent& event);
    void OnLoadClick(wxCommandEvent& event);
    void OnSaveClick(wxCommandEvent& event);
    void AppendBatchRow(std::unique_ptr<batchItemData> record);
    batchItemData* RecordOfRow(int row) const;
    void ClearBatchList();
    // Shows text over the batch list, or no note when text is blank: the list then takes the
    // note's place, so that the window keeps its size.
    void SetBatchNote(const wxString& text);
    void FitBatchNote();

    // Finishing.
    void OnOkClick(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnOkUpdate(wxUpdateUIEvent& event);
    void OnSaveUpdate(wxUpdateUIEvent& event);
    void OnDeleteUpdate(wxUpdateUIEvent& event);
    void OnMasktypeUpdate(wxUpdateUIEvent& event);
    void OnInfoUpdate(wxUpdateUIEvent& event);

    // Help and Info.
    void OnHelpClick(wxCommandEvent& event);
    void OnInfoClick(wxCommandEvent& event);

    // The preview document: a merged, RGB, reduced copy of the user's document with the
    // snapshots "Image" (full size), "Preview" (reduced) and, once zoomed, "Zoom".
    void MeasurePreviewArea();
    void BuildPreviewDocument();
    // Brings the document to the front; true when it is in front afterwards.
    bool SetFrontImage(int32_t documentID);
    void InitZoomImageData(int left, int top, int right, int bottom);
    void ClosePreview();
    bool GetPreviewImageSize();
    // The front document's pixels into bitmap; false when they cannot be read.
    bool GetPreviewImageData(wxBitmap& bitmap);

    // What the preview shows and when it is made.
    wxString GeneratePreviewID() const;
    bool CanPreview() const;
    // Whether the layer mask asked for hides the effect of the run as a whole (one effect, or
    // the merged batch), or of one of the batch entries.
    bool MaskHidesEffect() const;
    bool BatchEntryHidesEffect() const;
    void OnProxyUpdate(wxUpdateUIEvent& event);
    void OnPreviewUpdate(wxUpdateUIEvent& event);
    void ShowPicture(const wxBitmap& picture);
    void ShowPlainPicture();
    // 2 when a preview is already being made (this one is queued), 1 made, 0 not made.
    int GeneratePreview();
    bool GeneratePreviewImageData();

    // Playing the effect or the batch on the preview document, inside one history state
    // (the static form is the host's history callback).
    static PIErr ExecutePreview(void* dialog);
    PIErr ExecutePreview();
    // Each plays from the document's size, which resize steps change on the way.
    PIErr ExecutePreviewBatch(CS6ActionPlayer& player, DocumentSize& size);
    PIErr ExecutePreviewEffect(CS6ActionPlayer& player, DocumentSize& size);
    // The names are copies: what the user does meanwhile may delete the batch entry.
    PIErr PlayPreviewEffect(CS6ActionPlayer& player, const ActionSet* effect, std::string module,
        std::string set, std::string name);
    // Rebuilds the module registry for the user's document at size; true when it was rebuilt.
    bool RegenerateModules(const DocumentSize& size);
    // Asked before every step (the static form is the player's callback): animates the
    // lamps, lets the user act, and answers whether the preview must stop.
    static bool InterruptTimer(void* dialog);
    bool InterruptTimer();
    void OnTimer(wxTimerEvent& event);
    // Stops the preview while Alt is held, else lights the next lamp.
    void Tick();

    // Zoom.
    void OnMotion(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    // + zooms in on the middle, - out, Space either way.
    void OnPictureKey(wxKeyEvent& event);
    // Zooms in on position of the fitted picture, or out again; false when no zoom can be
    // made now.
    bool ToggleZoom(wxPoint position);
    void ZoomIn(wxPoint position);
    void ZoomOut();
    // The full-size document's pixels.
    wxSize FullPixelSize() const;

    // Controls, owned by the window; null until CreateControls.
    // Drawn by the toolkit itself, so that it receives the mouse for zooming; the keyboard
    // reaches it too.
    wxFocusPicture* proxyBitmap = nullptr;
    wxStaticText* previewNote = nullptr;
    wxChoice* moduleChoice = nullptr;
    wxChoice* setChoice = nullptr;
    wxChoice* effectChoice = nullptr;
    wxStaticText* messageText = nullptr;
    wxStaticText* widthLabel = nullptr;
    wxRefocusTextCtrl* widthText = nullptr;
    wxStaticText* widthUnit = nullptr;
    wxStaticText* heightLabel = nullptr;
    wxRefocusTextCtrl* heightText = nullptr;
    wxStaticText* heightUnit = nullptr;
    wxStaticText* resolutionLabel = nullptr;
    wxRefocusTextCtrl* resolutionText = nullptr;
    wxStaticText* resolutionUnit = nullptr;
    wxCheckBox* mergeCheck = nullptr;
    wxCheckBox* showBatchCheck = nullptr;
    wxCheckBox* createMaskCheck = nullptr;
    wxChoice* maskTypeChoice = nullptr;
    wxCheckBox* previewCheck = nullptr;
    wxStaticBitmap* progressBitmap = nullptr;
    wxBoxSizer* batchColumnSizer = nullptr;
    wxStaticText* batchNote = nullptr;
    wxListBoxGrid* batchGrid = nullptr;
    int batchListHeight = 0; // of three entries, with the note shown
    wxBoxSizer* batchButtonSizer = nullptr;

    std::unique_ptr<wxMacConfig> prefs;

    // The user's document when the dialog opened: points and pixels per inch.
    double documentWidth = 0;
    double documentHeight = 0;
    double documentResolution = 0;
    // The size asked for in the size fields.
    double newWidth = 0;
    double newHeight = 0;
    double newResolution = 0;
    int resizeMode = 0; // resampleType of the selected effect
    int lastEdited = 0; // 0 none, 1 width, 2 height, 3 resolution

    // The batch list's entries by the key each row's hidden cell holds.
    std::map<wxString, std::unique_ptr<batchItemData>> batchRecords;
    unsigned long nextRecordKey = 1;

    // The preview's state.
    int32_t userDocumentID = 0;
    int32_t previewDocumentID = 0; // 0 while none is open
    bool previewAvailable = false; // the preview document's pixels can be read
    bool grayscaleDocument = false;
    bool noBackgroundLayer = false; // the preview document had to be flattened
    int previewWidth = 0;
    int previewHeight = 0;
    int previewDepth = 8;
    wxBitmap fitPlainBitmap; // the reduced document without effect
    wxBitmap fitPreviewBitmap; // ... with the effect or batch
    wxBitmap zoomPlainBitmap; // a 100 % crop without effect
    wxBitmap zoomPreviewBitmap; // ... with the effect or batch
    const wxBitmap* shownBitmap = nullptr; // the one the proxy shows (without the zoom frame)
    wxString lastPreviewID; // of the last preview made
    wxString shownPreviewID; // of what the proxy shows
    wxString runningPreviewID; // of the preview being made
    bool zoomed = false;
    bool recheckPreviewOnZoom = false;
    bool previewBusy = false;
    bool previewRequeued = false; // a newer preview was asked for while one was being made
    bool previewInterrupted = false; // the running preview must stop
    bool closeAfterPreview = false; // the dialog ended while a preview was being made
    int progressFrame = 1;
    wxStopWatch previewStopWatch;
    bool subDialogOpen = false; // a load or save dialog is open

    // The timer that lights the progress lamps in turn while a preview is made.
    static constexpr int kPreviewTimerID = 17;

    wxDECLARE_DYNAMIC_CLASS(VireoDlg);
    wxDECLARE_EVENT_TABLE();
};
