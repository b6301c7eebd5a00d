// The main dialog's controls, layout, pictures and enabling rules.
#include "ControlIds.h"
#include "DialogFixture.h"
#include "KeyboardState.h"
#include "dialog/DialogBitmaps.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <functional>

namespace {

using MainDialogTest = DialogTest;

// One control the dialog must have: its id, the label it must show and the tooltip it must carry.
struct ControlText {
    int id;
    const char* label; // null: not looked at
    const char* tooltip; // null: none
};

// The controls checked for text; the choices and the message area have no label looked at, and OK
// and Cancel show no tooltip.
const ControlText kControls[] = {
    {kModule, nullptr, "Select the Dozerid Module"},
    {kSet, nullptr, "Select the Dozerid Module Set"},
    {kEffect, nullptr, "Select the Dozerid Module Effect"},
    {kMessage, nullptr, "Module message area"},
    {kMerge, "Merge Results", "Select to merge results of effect or batch into a single layer."},
    {kShowBatch, "Show Batch Options", "Select to show batch options"},
    {kCreateMask, "Create Layer Mask: ", "Select to create a layer mask to show or hide the effect."},
    {kMaskType, nullptr, "Select to create a layer mask to show or hide the effect."},
    {wxID_OK, "&OK", nullptr},
    {wxID_CANCEL, "&Cancel", nullptr},
    {kHelp, "&Help", "Select to open the User Guide for the selected module"},
    {kInfo, "Info",
        "Select to display information about the selected module; hold Ctrl or Alt for the About box."},
    {wxID_PREVIEW, "Preview", "Select to preview the effect or batch set."},
    {kBatchNote,
        "Preview is unavailable when the batch list contains a Module, Set, and Effect which cannot be "
        "previewed.",
        nullptr},
    {wxID_ADD, "Add", "Add the Module, Set, and Effect to the Batch Set"},
    {wxID_DELETE, "&Delete", "Delete Batch Set"},
    {kLoad, "Load", "Load Batch Set"},
    {wxID_SAVE, "&Save", "Save Batch set"},
};

// Every window below window, itself included.
void ForEachWindow(wxWindow* window, const std::function<void(wxWindow*)>& visit)
{
    // Visits the parent before its children, depth first, so the dialog itself is counted too.
    visit(window);
    for (wxWindow* child : window->GetChildren())
        ForEachWindow(child, visit);
}

// Each listed control must exist, carry its label once line breaks are turned into spaces, and
// show exactly its tooltip or none.
TEST_F(MainDialogTest, ControlsCarryTheirLabelsAndTooltips)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    EXPECT_EQ(dialog->GetId(), kMainDialog);
    EXPECT_EQ(dialog->GetTitle(), "Norvane Dozerid");
    for (const ControlText& control : kControls) {
        wxWindow* window = dialog->FindWindow(control.id);
        // ASSERT ends the test at the first missing id, since the lines below would use a null
        // window.
        ASSERT_NE(window, nullptr) << control.id;
        if (control.label != nullptr) {
            // The note's label carries the line breaks it was wrapped with.
            wxString label = window->GetLabel();
            label.Replace("\n", " ");
            EXPECT_EQ(label, control.label) << control.id;
        }
        // A control with no tooltip reads back an empty string, so a null tooltip is compared with
        // "".
        EXPECT_EQ(window->GetToolTipText(), control.tooltip != nullptr ? control.tooltip : "") << control.id;
    }
    auto* maskType = Find<wxChoice>(dialog, kMaskType);
    // ASSERT first so that GetString(1) is never read from a shorter list.
    ASSERT_EQ(maskType->GetCount(), 2u);
    EXPECT_EQ(maskType->GetString(0), "Show Effect");
    EXPECT_EQ(maskType->GetString(1), "Hide Effect");
    // OK is the dialog's default item; command events from the dialog do not travel on to its
    // parent, as wxWS_EX_BLOCK_EVENTS makes them.
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->FindWindow(wxID_OK));
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(dialog->GetName(), "dialog");
}

// With the host's tooltip preference off, no window in the dialog may carry a tooltip.
TEST_F(MainDialogTest, WithoutTheToolTipPreferenceNoControlHasATooltip)
{
    OpenDocument(1000, 500, 300);
    host.application.showToolTips = false;
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    int windows = 0;
    // Every window is checked, inner windows of compound controls too, since a tooltip on any of
    // them would show.
    ForEachWindow(dialog, [&](wxWindow* window) {
        ++windows;
        EXPECT_EQ(window->GetToolTip(), nullptr) << window->GetId() << " " << window->GetLabel();
    });
    // More than 30 windows shows that the walk reached the controls and not just the dialog.
    EXPECT_GT(windows, 30);
}

// How one control must sit in the sizer that holds it: proportion, flag bits and border in pixels.
struct Placement {
    int id;
    int proportion;
    int flags;
    int border;
};

TEST_F(MainDialogTest, ControlsSitInTheirSizersAsLaidOut)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    // A sample of controls from each part of the dialog; the flags are compared as whole bit sets,
    // so an extra or missing flag fails. The size fields keep their space even when hidden.
    const Placement placements[] = {
        {kProxy, 0, wxLEFT | wxRIGHT | wxTOP, 15},
        {kModule, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5},
        {kMessage, 0, wxEXPAND | wxALL, 5},
        {kWidth, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 3},
        {kResolution, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 3},
        {kWidthUnit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 3},
        {kResolutionUnit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 3},
        {kMerge, 1, wxALIGN_CENTER_VERTICAL | wxALL, 0},
        {kShowBatch, 0, wxALL, 0},
        {kCreateMask, 0, wxALIGN_CENTER_VERTICAL, 0},
        {kMaskType, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0},
        {wxID_OK, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5},
        {kProgress, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5},
        {kBatchNote, 0, wxEXPAND | wxALL, 5},
        {kBatchGrid, 0, wxEXPAND | wxALL, 5},
        {wxID_SAVE, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5},
    };
    for (const Placement& placement : placements) {
        wxWindow* window = dialog->FindWindow(placement.id);
        ASSERT_NE(window, nullptr);
        // ASSERT: a control outside any sizer has no sizer item to inspect.
        ASSERT_NE(window->GetContainingSizer(), nullptr) << placement.id;
        const wxSizerItem* item = window->GetContainingSizer()->GetItem(window);
        EXPECT_EQ(item->GetProportion(), placement.proportion) << placement.id;
        EXPECT_EQ(item->GetFlag(), placement.flags) << placement.id;
        EXPECT_EQ(item->GetBorder(), placement.border) << placement.id;
    }
}

TEST_F(MainDialogTest, TheLeastWidthFollowsTheDisplay)
{
    struct Case {
        int preview, display, width;
    };
    // MinimumWidth(preview, display) for fixed cases: with a 512 preview, a 1060 display gives
    // 1024 but a 1061 display gives 1060; with a 300 preview, 800 gives 812 and 1920 gives 848.
    for (const Case& c :
        {Case {512, 1060, 1024}, Case {512, 1061, 1060}, Case {300, 800, 812}, Case {300, 1920, 848}})
        EXPECT_EQ(VireoDlg::MinimumWidth(c.preview, c.display), c.width) << c.preview << " " << c.display;

    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    // The expected width is worked out for the display the test runs on, with a 512 preview.
    const int least = VireoDlg::MinimumWidth(512, wxGetDisplaySize().GetWidth());
    EXPECT_EQ(dialog->GetSizer()->GetMinSize().GetWidth(), least);
    // The window may be wider than its sizer's least width, but never narrower.
    EXPECT_GE(dialog->GetSize().GetWidth(), least);
}

TEST_F(MainDialogTest, ThePreviewAreaShowsTheDocumentReduced)
{
    struct Case {
        int width, height, previewWidth, previewHeight;
    };
    // The preview is at most 512 on its longer side and keeps the document's proportions: 1024 x
    // 1024 becomes 512 x 512, 600 x 2000 becomes 154 x 512 (600 x 512 / 2000 = 153.6, rounded),
    // and 100 x 60 is not reduced.
    for (const Case& c : {Case {100, 60, 100, 60}, Case {1024, 1024, 512, 512}, Case {600, 2000, 154, 512}}) {
        OpenPatternDocument(c.width, c.height, 72);
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        auto* proxy = Find<wxStaticBitmapBase>(dialog, kProxy);
        EXPECT_EQ(proxy->GetBitmap().GetSize(), wxSize(c.previewWidth, c.previewHeight)) << c.width;
        // Equal least and greatest sizes keep the sizer from stretching or shrinking the area away
        // from the bitmap.
        EXPECT_EQ(proxy->GetMinSize(), wxSize(c.previewWidth, c.previewHeight));
        EXPECT_EQ(proxy->GetMaxSize(), wxSize(c.previewWidth, c.previewHeight));
        if (c.width == c.previewWidth) {
            // Not reduced: the document's own pixels.
            const wxImage picture = proxy->GetBitmap().ConvertToImage();
            // Two corners and an inner point, each channel compared with the pattern the document
            // was filled with.
            for (const auto& [x, y] : {std::pair {0, 0}, std::pair {37, 11}, std::pair {99, 59}}) {
                EXPECT_EQ(picture.GetRed(x, y), PatternSample(x, y, 0)) << x << "," << y;
                EXPECT_EQ(picture.GetGreen(x, y), PatternSample(x, y, 1)) << x << "," << y;
                EXPECT_EQ(picture.GetBlue(x, y), PatternSample(x, y, 2)) << x << "," << y;
            }
        }
        // A top-level window's Destroy takes effect later, so events are flushed before the
        // documents are counted; the remaining document is then closed so the next case starts
        // with none.
        dialog->Destroy();
        Flush();
        ASSERT_EQ(host.Documents().size(), 1u) << "the preview document goes with the dialog";
        host.CloseDocument(host.FrontDocument()->id);
    }
}

TEST_F(MainDialogTest, ThePicturesAreBuiltIn)
{
    // A lit lamp is yellow and an unlit one grey.
    const wxColour lit(0xFF, 0xFF, 0x00);
    const wxColour unlit(0xC6, 0xC3, 0xC6);
    // Frame 0 is blank; frame n lights lamp n alone, leaving the other three unlit.
    for (int frame = 0; frame <= 4; ++frame) {
        const wxBitmap bitmap = GetBitmapResource(wxString::Format("progress%d.xpm", frame));
        ASSERT_TRUE(bitmap.IsOk()) << frame;
        EXPECT_EQ(bitmap.GetSize(), wxSize(48, 10));
        const wxImage image = bitmap.ConvertToImage();
        for (int lamp = 1; lamp <= 4; ++lamp) {
            // The lamp's centre, lamps 12 pixels apart.
            const int x = 5 + 12 * (lamp - 1), y = 4;
            if (frame == 0) {
                EXPECT_TRUE(image.IsTransparent(x, y)) << "blank";
                continue;
            }
            const wxColour colour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            EXPECT_EQ(colour, lamp == frame ? lit : unlit) << "frame " << frame << " lamp " << lamp;
        }
    }
    // Both zoom pictures are 16 x 16, and a cursor can be made from each name.
    for (const char* name : {"ZoomIn.png", "ZoomOut.png"}) {
        const wxBitmap bitmap = GetBitmapResource(name);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16));
        EXPECT_TRUE(GetZoomCursor(name).IsOk());
    }
    // The sign through the lens's centre: a plus has its upright, a minus has none.
    EXPECT_FALSE(GetBitmapResource("ZoomIn.png").ConvertToImage().IsTransparent(7, 5));
    const wxImage minus = GetBitmapResource("ZoomOut.png").ConvertToImage();
    EXPECT_EQ(minus.GetRed(7, 5), 255) << "white lens above the minus";
    EXPECT_EQ(minus.GetRed(7, 7), 0) << "the minus itself";
    // An unknown name gives a bitmap that is not OK.
    EXPECT_FALSE(GetBitmapResource("Other.png").IsOk());
}

TEST_F(MainDialogTest, TheMaskTypeFollowsCreateLayerMask)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    // The mask type starts disabled while Create Layer Mask is unchecked and follows the box both
    // ways; the box itself stays enabled.
    EXPECT_FALSE(Enabled(dialog, kMaskType));
    SetCheck(dialog, kCreateMask, true);
    EXPECT_TRUE(Enabled(dialog, kMaskType));
    EXPECT_TRUE(Enabled(dialog, kCreateMask));
    SetCheck(dialog, kCreateMask, false);
    EXPECT_FALSE(Enabled(dialog, kMaskType));
}

TEST_F(MainDialogTest, OkSaveAndDeleteFollowTheBatchList)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    EXPECT_TRUE(Enabled(dialog, wxID_OK)) << "a single effect needs no batch list";
    // With the batch list shown, OK and Save need at least one entry, and Delete also needs a
    // selected row.
    SetCheck(dialog, kShowBatch, true);
    EXPECT_FALSE(Enabled(dialog, wxID_OK));
    EXPECT_FALSE(Enabled(dialog, wxID_SAVE));
    EXPECT_FALSE(Enabled(dialog, wxID_DELETE));
    Click(dialog, wxID_ADD);
    EXPECT_TRUE(Enabled(dialog, wxID_OK));
    EXPECT_TRUE(Enabled(dialog, wxID_SAVE));
    EXPECT_FALSE(Enabled(dialog, wxID_DELETE)) << "nothing selected";
    Find<wxGrid>(dialog, kBatchGrid)->SelectRow(0);
    EXPECT_TRUE(Enabled(dialog, wxID_DELETE));
}

// All four options are set in the parameters; each starts from them except Merge, which starts
// unchecked.
TEST_F(MainDialogTest, TheOptionsStartFromTheParametersButMergeDoesNot)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    params->showBatch = true;
    params->mergeResults = true;
    params->createMask = true;
    params->hideEffect = true;
    VireoDlg* dialog = OpenMainDialog(*params);
    EXPECT_TRUE(Find<wxCheckBox>(dialog, kShowBatch)->IsChecked());
    EXPECT_TRUE(dialog->FindWindow(kBatchGrid)->IsShown());
    EXPECT_TRUE(dialog->FindWindow(kLoad)->IsShown());
    EXPECT_FALSE(Find<wxCheckBox>(dialog, kMerge)->IsChecked());
    EXPECT_TRUE(Find<wxCheckBox>(dialog, kCreateMask)->IsChecked());
    // Selection 1 is Hide Effect, which hideEffect chooses.
    EXPECT_EQ(Find<wxChoice>(dialog, kMaskType)->GetSelection(), 1);

    // Hiding the batch options hides the grid, its buttons and the note together.
    SetCheck(dialog, kShowBatch, false);
    EXPECT_FALSE(dialog->FindWindow(kBatchGrid)->IsShown());
    EXPECT_FALSE(dialog->FindWindow(wxID_ADD)->IsShown());
    EXPECT_FALSE(dialog->FindWindow(kBatchNote)->IsShown());
}

TEST_F(MainDialogTest, InfoReadsAboutWhileCtrlOrAltIsHeld)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    // Runs the update-UI handlers now, so the label reflects the key state at once and not at the
    // next idle.
    const auto label = [&] {
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog->FindWindow(kInfo)->GetLabel();
    };
    EXPECT_EQ(label(), "Info");
    for (int key : {WXK_CONTROL, WXK_ALT}) {
        {
            // Scoped so that the key is released, and seen to be up, before the label is read
            // again.
            const HeldKey held(key);
            EXPECT_EQ(label(), "About") << key;
        }
        EXPECT_EQ(label(), "Info") << key;
    }
}

TEST_F(MainDialogTest, ThePreviewStartsOffAndCanBeChosen)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    EXPECT_FALSE(Find<wxCheckBox>(dialog, wxID_PREVIEW)->IsChecked());
    EXPECT_TRUE(Enabled(dialog, wxID_PREVIEW));
    // A cursor of its own is set on the preview area.
    EXPECT_TRUE(dialog->FindWindow(kProxy)->GetCursor().IsOk()) << "the magnifier";
    // The progress picture starts at the 48 x 10 size of its frames.
    EXPECT_EQ(Find<wxStaticBitmap>(dialog, kProgress)->GetBitmap().GetSize(), wxSize(48, 10));
}

TEST_F(MainDialogTest, TheWindowKeepsItsSizeFromSetToSet)
{
    // The buttons stay under the pointer whether a set shows size fields or not.
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxSize size = dialog->GetSize();
    // Capture comes twice, so the size is also checked when going back to a set already shown.
    for (const char* set : {"Resize Both", "Capture", "Resize Pixels", "Resize Document", "Capture"}) {
        Choose(dialog, kSet, set);
        EXPECT_EQ(dialog->GetSize(), size) << set;
    }
}

} // namespace
