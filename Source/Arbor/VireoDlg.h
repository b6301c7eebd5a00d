// The engine's main dialog: choose a module, set and effect, size a resizing effect,
// ask for a layer mask and merging, build, load and save a batch list, open a module's
// user guide or web page; OK writes the choices into the run's parameters.
#pragma once

#include "GenerateResize.h"
#include "Preferences.h"
#include "VireoParams.h"
#include "controls/wxPSDialog.h"

#include <wx/bitmap.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxListBoxGrid;
class wxRefocusTextCtrl;
class wxStaticBitmap;
class wxStaticText;

// One row of the batch list: the entry its hidden cell names.
struct batchItemData {
    std::string moduleName;
    std::string setName;
    std::string effectName;
    ActionSet* effect; // in the run's registry; not owned
    std::unique_ptr<VireoResize> resize; // the row's own copy, or none
    int maskMode; // 0 none, 1 shows the effect, 2 hides it
};

// Shows the dialog for params; true when the user confirmed with OK (params then hold the
// batch to run).
bool DoUI(wxWindow* parent, VireoParams* params);

class VireoDlg : public wxPSDialog {
public:
    VireoDlg();
    ~VireoDlg() override;

    // Takes the facts of the front document (its size and the size of the preview area);
    // before Create.
    void MeasureDocument();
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
    ActionModule* SelectedModule() const;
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
    const batchItemData* RecordOfRow(int row) const;
    void ClearBatchList();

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

    // Controls, owned by the window; null until CreateControls.
    wxStaticBitmap* proxyBitmap = nullptr;
    wxStaticText* previewNote = nullptr;
    wxChoice* moduleChoice = nullptr;
    wxChoice* setChoice = nullptr;
    wxChoice* effectChoice = nullptr;
    wxStaticText* messageText = nullptr;
    wxStaticText* widthLabel = nullptr;
    wxRefocusTextCtrl* widthText = nullptr;
    wxStaticText* heightLabel = nullptr;
    wxRefocusTextCtrl* heightText = nullptr;
    wxStaticText* resolutionLabel = nullptr;
    wxRefocusTextCtrl* resolutionText = nullptr;
    wxCheckBox* mergeCheck = nullptr;
    wxCheckBox* showBatchCheck = nullptr;
    wxCheckBox* createMaskCheck = nullptr;
    wxChoice* maskTypeChoice = nullptr;
    wxCheckBox* previewCheck = nullptr;
    wxStaticBitmap* progressBitmap = nullptr;
    wxBoxSizer* batchColumnSizer = nullptr;
    wxStaticText* batchNote = nullptr;
    wxListBoxGrid* batchGrid = nullptr;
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
    int previewWidth = 0;
    int previewHeight = 0;
    wxBitmap fitPlainBitmap; // the reduced document without effect
    bool recheckPreviewOnZoom = false;
    bool previewBusy = false;
    bool previewInterrupted = false; // the running preview must stop
    bool subDialogOpen = false; // a load or save dialog is open

    wxDECLARE_DYNAMIC_CLASS(VireoDlg);
    wxDECLARE_EVENT_TABLE();
};
