// The main dialog's batch list (add, delete, load, save) and how the dialog ends: OK in
// single and batch mode, Cancel, Return and Escape.
#include "ControlIds.h"
#include "DialogFixture.h"
#include "batch/BatchSets.h"

#include <wx/grid.h>
#include <wx/listbox.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The module names as the engine lists them. Expected rows and saved lines begin with them.
const char* const kSharpener = "Vireo Intake Sharpener 2";
const char* const kPalette = "Vireo Palette 2";

// Column 0 of the main dialog's batch grid, one string per row. Column 1 holds each row's record
// and is not read here.
std::vector<std::string> Rows(wxWindow* dialog)
{
    auto* grid = Find<wxGrid>(dialog, kBatchGrid);
    std::vector<std::string> rows;
    for (int row = 0; row < grid->GetNumberRows(); ++row)
        rows.push_back(grid->GetCellValue(row, 0).utf8_string());
    return rows;
}

// Reads the whole file in binary mode so that tabs and line ends can be compared exactly. A file
// that cannot be opened gives an empty string.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sends a char event straight to the dialog's own handler, as a key typed in it would arrive, so
// the dialog's key handling runs without a real keyboard.
void PressKey(wxWindow* dialog, int key)
{
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = key;
    event.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(event);
}

class BatchListTest : public DialogTest {
protected:
    // The batch list with four entries: a plain one, a resize in pixels, a mask hiding the
    // effect, and a resize of the document size (8 inches wide).
    VireoDlg* OpenWithFourEntries(VireoParams& params);
};

// The order matters. Each Add records the module, set, effect, width and mask settings shown at
// that moment. That is why the mask is switched on only for the third entry and switched off again
// before the fourth.
VireoDlg* BatchListTest::OpenWithFourEntries(VireoParams& params)
{
    VireoDlg* dialog = OpenMainDialog(params);
    SetCheck(dialog, kShowBatch, true);
    ChooseEffect(dialog, kSharpener, "Capture", "Gentle");
    Click(dialog, wxID_ADD);
    ChooseEffect(dialog, kSharpener, "Resize Pixels", "To Pixels");
    Type(dialog, kWidth, "1200");
    Click(dialog, wxID_ADD);
    ChooseEffect(dialog, kPalette, "Cool", "Gentle Cool");
    SetCheck(dialog, kCreateMask, true);
    Choose(dialog, kMaskType, "Hide Effect");
    Click(dialog, wxID_ADD);
    SetCheck(dialog, kCreateMask, false);
    ChooseEffect(dialog, kSharpener, "Resize Document", "To Document Size");
    // With the rulers in inches, the 8 is read as inches: the row shows (W=8 in), and the stored
    // width becomes 576, which is 8 × 72.
    Type(dialog, kWidth, "8");
    Click(dialog, wxID_ADD);
    return dialog;
}

// Each row is the module, set and effect on separate lines, then after a tab the resize or mask
// tag.
const std::vector<std::string> kFourRows = {
    "Vireo Intake Sharpener 2\nCapture\nGentle",
    "Vireo Intake Sharpener 2\nResize Pixels\nTo Pixels\t(W=1200)",
    "Vireo Palette 2\nCool\nGentle Cool\t(Hide)",
    "Vireo Intake Sharpener 2\nResize Document\nTo Document Size\t(W=8 in)",
};

TEST_F(BatchListTest, AddShowsEachEntryWithItsResizeAndMask)
{
    OpenDocument(1000, 500, 300);
    SetRulerUnits("rulerInches");
    auto params = MakeParams();
    VireoDlg* dialog = OpenWithFourEntries(*params);
    EXPECT_EQ(Rows(dialog), kFourRows);
    auto* grid = Find<wxGrid>(dialog, kBatchGrid);
    // The record column is kept at zero width, so only the visible text is compared by Rows.
    EXPECT_EQ(grid->GetColSize(1), 0) << "the record column is hidden";
    EXPECT_TRUE(grid->IsReadOnly(0, 0));
}

// The note over the list shows only while it has something to say; the list then takes its
// place, and the window keeps its size.
TEST_F(BatchListTest, TheListStartsUnderItsTitleWhenTheNoteHasNothingToSay)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    SetCheck(dialog, kShowBatch, true);
    // UpdateWindowUI runs the update handlers that show or hide the note. Rectangles are read only
    // after the following Flush has let the layout settle.
    const auto update = [dialog] {
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        Flush();
    };
    update();
    wxWindow* note = dialog->FindWindow(kBatchNote);
    wxWindow* list = dialog->FindWindow(kBatchGrid);
    ASSERT_TRUE(note->IsShown()) << "the empty list's note";
    const wxRect noteWithEmptyList = note->GetRect();
    const wxRect emptyList = list->GetRect();
    const wxSize window = dialog->GetSize();

    Click(dialog, wxID_ADD);
    update();
    EXPECT_FALSE(note->IsShown());
    // The list's top moves up to where the note was while its bottom stays put, so the list grows
    // by the note's height and the window does not.
    EXPECT_EQ(list->GetRect().GetTop(), noteWithEmptyList.GetTop());
    EXPECT_EQ(list->GetRect().GetBottom(), emptyList.GetBottom());
    EXPECT_EQ(Find<wxGrid>(dialog, kBatchGrid)->GetGridWindow()->GetSize().y, list->GetClientSize().y)
        << "the rows' area fills the list";
    EXPECT_EQ(dialog->GetSize(), window);

    Find<wxGrid>(dialog, kBatchGrid)->SelectRow(0);
    Click(dialog, wxID_DELETE);
    update();
    ASSERT_TRUE(Rows(dialog).empty());
    EXPECT_TRUE(note->IsShown());
    EXPECT_EQ(note->GetRect(), noteWithEmptyList);
    EXPECT_EQ(list->GetRect(), emptyList);
    EXPECT_EQ(dialog->GetSize(), window);
}

TEST_F(BatchListTest, TheSameEffectTwiceGivesTwoRowsAndDeleteRemovesTheSelectedOnes)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    SetCheck(dialog, kShowBatch, true);
    // Gentle is added three times. Each Add makes its own row even when the effect repeats.
    for (const char* effect : {"Gentle", "Gentle", "Strong", "Gentle"}) {
        Choose(dialog, kEffect, effect);
        Click(dialog, wxID_ADD);
    }
    auto* grid = Find<wxGrid>(dialog, kBatchGrid);
    ASSERT_EQ(grid->GetNumberRows(), 4);
    EXPECT_NE(grid->GetCellValue(0, 1), grid->GetCellValue(1, 1)) << "each row has its own record";
    // The second argument adds row 3 to the selection of row 1. Deleting both leaves rows 0
    // (Gentle) and 2 (Strong).
    grid->SelectRow(1);
    grid->SelectRow(3, true);
    Click(dialog, wxID_DELETE);
    const std::vector<std::string> left
        = {"Vireo Intake Sharpener 2\nCapture\nGentle", "Vireo Intake Sharpener 2\nCapture\nStrong"};
    EXPECT_EQ(Rows(dialog), left);

    // What is left still runs: OK makes one entry per row.
    Click(dialog, wxID_OK);
    // batch[1] is the second remaining row, the Strong one.
    ASSERT_EQ(params->batch.Count(), 2);
    EXPECT_EQ(params->batch[1]->effectName, "Strong");
}

TEST_F(BatchListTest, OkWithTheBatchMakesOneEntryPerRow)
{
    OpenDocument(1000, 500, 300);
    SetRulerUnits("rulerInches");
    auto params = MakeParams();
    VireoDlg* dialog = OpenWithFourEntries(*params);
    SetCheck(dialog, kMerge, true);
    Click(dialog, wxID_OK);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(params->showBatch);
    EXPECT_TRUE(params->mergeResults);
    // createMask ends false because the dialog's mask box was cleared before the last Add, even
    // though the third entry carries a mask.
    EXPECT_FALSE(params->createMask);
    EXPECT_EQ(params->effectName, "To Document Size") << "the choice shown";
    ASSERT_EQ(params->batch.Count(), 4);
    struct Expected {
        const char* module;
        const char* set;
        const char* effect;
        int maskMode;
    };
    // The Hide Effect mask appears as maskMode 2 in its action. Entries added with the mask off
    // have 0.
    const Expected expected[] = {
        {kSharpener, "Capture", "Gentle", 0},
        {kSharpener, "Resize Pixels", "To Pixels", 0},
        {kPalette, "Cool", "Gentle Cool", 2},
        {kSharpener, "Resize Document", "To Document Size", 0},
    };
    // The entries carry names; the run finds their effects for the document as it is.
    ASSERT_TRUE(params->ResolveBatch());
    for (int i = 0; i < 4; ++i) {
        const VireoAction* action = params->batch[i];
        EXPECT_EQ(action->moduleName, expected[i].module);
        EXPECT_EQ(action->setName, expected[i].set);
        EXPECT_EQ(action->effectName, expected[i].effect);
        // Once resolved, each action points to the same effect GetEffect finds from the three
        // names.
        EXPECT_EQ(action->effect, params->GetEffect(expected[i].module, expected[i].set, expected[i].effect));
        EXPECT_EQ(action->maskMode, expected[i].maskMode) << i;
    }
    EXPECT_EQ(params->batch[0]->resize, nullptr);
    ASSERT_NE(params->batch[1]->resize, nullptr);
    EXPECT_EQ(params->batch[1]->resize->widthPixels, 1200);
    EXPECT_TRUE(params->batch[1]->resize->resample);
    ASSERT_NE(params->batch[3]->resize, nullptr);
    // The document-size resize keeps 8 inches as 576 and does not resample, unlike the pixel
    // resize above.
    EXPECT_EQ(params->batch[3]->resize->width, 576.0) << "8 inches";
    EXPECT_FALSE(params->batch[3]->resize->resample);
}

TEST_F(BatchListTest, OkWithASingleEffectMakesOneEntryThatCarriesTheMask)
{
    OpenDocument(1000, 500, 300);
    struct Case {
        bool merge;
        int maskMode;
        bool createMaskAfter;
    };
    // Without merge, the mask goes into the action as mode 2 and createMask ends false. With
    // merge, the action has mode 0 and createMask stays true. hideEffect is set in both cases.
    for (const Case& c : {Case {false, 2, false}, Case {true, 0, true}}) {
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        ChooseEffect(dialog, kSharpener, "Resize Pixels", "To Pixels");
        Type(dialog, kWidth, "1200");
        SetCheck(dialog, kMerge, c.merge);
        SetCheck(dialog, kCreateMask, true);
        Choose(dialog, kMaskType, "Hide Effect");
        Click(dialog, wxID_OK);
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_FALSE(params->showBatch);
        EXPECT_EQ(params->mergeResults, c.merge);
        EXPECT_TRUE(params->hideEffect);
        EXPECT_EQ(params->createMask, c.createMaskAfter) << "merge " << c.merge;
        EXPECT_EQ(params->moduleName, kSharpener);
        EXPECT_EQ(params->setName, "Resize Pixels");
        EXPECT_EQ(params->effectName, "To Pixels");
        ASSERT_EQ(params->batch.Count(), 1);
        const VireoAction* action = params->batch[0];
        EXPECT_EQ(action->maskMode, c.maskMode) << "merge " << c.merge;
        ASSERT_TRUE(params->ResolveBatch());
        EXPECT_EQ(action->effect, params->GetEffect(kSharpener, "Resize Pixels", "To Pixels"));
        ASSERT_NE(action->resize, nullptr);
        EXPECT_EQ(action->resize->widthPixels, 1200);
        // Destroyed at the end of each round, so the next OpenMainDialog starts from fresh params
        // and a new dialog.
        dialog->Destroy();
    }
}

TEST_F(BatchListTest, OkWithAnEmptyBatchListSaysSoAndChangesNothing)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    // Set before opening, to show that a refused OK leaves them as they were.
    params->mergeResults = true;
    params->effectName = "Strong";
    VireoDlg* dialog = OpenMainDialog(*params);
    SetCheck(dialog, kShowBatch, true);
    // Two answers for two warnings: one raised by OK and one by Return.
    modal->Answer(wxID_OK);
    modal->Answer(wxID_OK);
    Click(dialog, wxID_OK);
    PressKey(dialog, WXK_RETURN); // Return does not look at the OK button's state
    ASSERT_EQ(modal->messages.size(), 2u);
    EXPECT_EQ(modal->messages[0], "Please add at least one Set and Effect to the Batch list.");
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(params->mergeResults);
    // The checked Show Batch box was not copied into the params, and no action was made.
    EXPECT_FALSE(params->showBatch);
    EXPECT_EQ(params->batch.Count(), 0);
}

TEST_F(BatchListTest, ReturnAndEnterConfirmAndEscapeCancels)
{
    OpenDocument(1000, 500, 300);
    struct Case {
        int key;
        bool confirmed;
    };
    // Return and the keypad Enter confirm like OK and give one action. Escape closes with no
    // action and an empty effect name.
    for (const Case& c : {Case {WXK_RETURN, true}, Case {WXK_NUMPAD_ENTER, true}, Case {WXK_ESCAPE, false}}) {
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        Choose(dialog, kEffect, "Strong");
        // Typing 'a' first shows that other characters leave the dialog open.
        PressKey(dialog, 'a');
        EXPECT_TRUE(dialog->IsShown()) << "other keys pass";
        PressKey(dialog, c.key);
        EXPECT_FALSE(dialog->IsShown()) << c.key;
        EXPECT_EQ(params->batch.Count(), c.confirmed ? 1 : 0) << c.key;
        EXPECT_EQ(params->effectName, c.confirmed ? "Strong" : "") << c.key;
        dialog->Destroy();
    }
}

TEST_F(BatchListTest, TheModalRunAnswersWhetherTheUserConfirmed)
{
    OpenDocument(1000, 500, 300);
    for (const int button : {wxID_OK, wxID_CANCEL}) {
        auto params = MakeParams();
        // The script drives the main dialog inside DoUI's modal run. DoUI returns true only when
        // OK ends it.
        modal->Run([button](wxDialog* dialog) {
            EXPECT_EQ(dialog->GetId(), kMainDialog);
            ChooseEffect(dialog, kPalette, "Warm", "Strong Warm");
            Click(dialog, button);
        });
        EXPECT_EQ(DoUI(nullptr, params.get()), button == wxID_OK);
        EXPECT_EQ(params->batch.Count(), button == wxID_OK ? 1 : 0);
        EXPECT_EQ(params->effectName, button == wxID_OK ? "Strong Warm" : "");
    }
}

TEST_F(BatchListTest, ASavedListLoadsBackAsItWas)
{
    OpenDocument(1000, 500, 300);
    SetRulerUnits("rulerInches");
    auto params = MakeParams();
    VireoDlg* dialog = OpenWithFourEntries(*params);
    modal->Run([](wxDialog* save) {
        EXPECT_EQ(save->GetId(), kSaveDialog);
        EXPECT_EQ(save->GetTitle(), "Save Batch Set");
        Type(save, kSaveName, "My Set");
        Click(save, wxID_OK);
    });
    Click(dialog, wxID_SAVE);
    // One line per row, tab-separated: module, set and effect, then for a resize or mask its tag,
    // five numbers and a letter. The letter is y for the resampling pixel resize and n otherwise.
    // The masked entry adds a trailing 2, its maskMode.
    EXPECT_EQ(Contents(GetBatchPath() + "My Set.vrs"),
        "Vireo Intake Sharpener 2\tCapture\tGentle\n"
        "Vireo Intake Sharpener 2\tResize Pixels\tTo Pixels\t(W=1200)\t1200\t0\t0\t0\t0\ty\n"
        "Vireo Palette 2\tCool\tGentle Cool\t(Hide)\t0\t0\t0\t0\t0\tn\t2\n"
        "Vireo Intake Sharpener 2\tResize Document\tTo Document Size\t(W=8 in)\t0\t0\t576\t0\t0\tn\n");

    Click(dialog, wxID_ADD); // one more, which loading replaces
    modal->Run([](wxDialog* load) {
        EXPECT_EQ(load->GetId(), kLoadDialog);
        EXPECT_EQ(load->GetTitle(), "Load/Delete Batch Sets");
        // As the only set in the folder, the one just saved is the one selected.
        EXPECT_EQ(Find<wxListBox>(load, kLoadList)->GetStringSelection(), "My Set");
        Click(load, wxID_OK);
    });
    Click(dialog, kLoad);
    // Loading replaces all five rows, including the extra one, with the four that were saved.
    EXPECT_EQ(Rows(dialog), kFourRows);

    // The loaded rows run like the added ones.
    Click(dialog, wxID_OK);
    ASSERT_EQ(params->batch.Count(), 4);
    EXPECT_EQ(params->batch[2]->maskMode, 2);
    EXPECT_EQ(params->batch[1]->resize->widthPixels, 1200);
}

TEST_F(BatchListTest, LoadingSaysWhichEntriesCannotBeFoundAndTakesTheOthers)
{
    OpenDocument(1000, 500, 300);
    // The first entry names an effect the Capture set does not have; the second exists.
    std::ofstream(GetBatchPath() + "Mixed.vrs") << "Vireo Intake Sharpener 2\tCapture\tGone\n"
                                                   "Vireo Palette 2\tWarm\tStrong Warm\n";
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    SetCheck(dialog, kShowBatch, true);
    modal->Run([](wxDialog* load) { Click(load, wxID_OK); });
    // One answer for the single "Unable to locate" message. The entry that is found is still
    // loaded.
    modal->Answer(wxID_OK);
    Click(dialog, kLoad);
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(modal->messages[0],
        "Unable to locate the item\nModule = Vireo Intake Sharpener 2\nSet = Capture\nEffect = Gone");
    EXPECT_EQ(Rows(dialog), std::vector<std::string> {"Vireo Palette 2\nWarm\nStrong Warm"});
}

TEST_F(BatchListTest, CancellingTheLoadDialogKeepsTheList)
{
    OpenDocument(1000, 500, 300);
    std::ofstream(GetBatchPath() + "Other.vrs") << "Vireo Palette 2\tWarm\tStrong Warm\n";
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    SetCheck(dialog, kShowBatch, true);
    Click(dialog, wxID_ADD);
    modal->Run([](wxDialog* load) { Click(load, wxID_CANCEL); });
    Click(dialog, kLoad);
    EXPECT_EQ(Rows(dialog), std::vector<std::string> {"Vireo Intake Sharpener 2\nCapture\nGentle"});
}

TEST_F(BatchListTest, SavingOverAnExistingSetAsksFirst)
{
    OpenDocument(1000, 500, 300);
    const std::string keep = GetBatchPath() + "Keep.vrs";
    const std::string gentle = "Vireo Intake Sharpener 2\tCapture\tGentle\n";
    struct Case {
        int answer;
        bool replaced;
    };
    // No keeps the old contents of Keep.vrs, and Yes overwrites them with the one added row.
    for (const Case& c : {Case {wxID_NO, false}, Case {wxID_YES, true}}) {
        // The file is rewritten at the start of each round, because the Yes round replaces it.
        std::ofstream(keep) << "A\tB\tC\n";
        auto params = MakeParams();
        VireoDlg* dialog = OpenMainDialog(*params);
        SetCheck(dialog, kShowBatch, true);
        Click(dialog, wxID_ADD);
        modal->Run([](wxDialog* save) {
            // An existing name offered in the list is copied into the name field.
            EXPECT_EQ(Find<wxListBox>(save, kSaveList)->GetSelection(), wxNOT_FOUND)
                << "nothing selected at first";
            SelectListItem(save, kSaveList, "Keep");
            EXPECT_EQ(Find<wxTextCtrl>(save, kSaveName)->GetValue(), "Keep");
            Click(save, wxID_OK);
        });
        // The replace question comes up when OK is clicked in the save dialog, and gets this
        // round's answer.
        modal->Answer(c.answer);
        Click(dialog, wxID_SAVE);
        ASSERT_EQ(modal->messages.size(), 1u);
        EXPECT_EQ(modal->messages[0], "The batch set 'Keep' already exists. Do you want to replace it?");
        EXPECT_EQ(Contents(keep), c.replaced ? gentle : "A\tB\tC\n") << c.answer;
        modal->messages.clear();
        dialog->Destroy();
    }
}

TEST_F(BatchListTest, CancellingTheReplaceQuestionLetsTheNameBeChanged)
{
    OpenDocument(1000, 500, 300);
    std::ofstream(GetBatchPath() + "Keep.vrs") << "A\tB\tC\n";
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    SetCheck(dialog, kShowBatch, true);
    Click(dialog, wxID_ADD);
    modal->Run([this](wxDialog* save) {
        Type(save, kSaveName, "Keep");
        // Cancel on the replace question keeps the save dialog open so that another name can be
        // typed.
        modal->Answer(wxID_CANCEL);
        Click(save, wxID_OK);
        EXPECT_TRUE(save->IsModal()) << "still open";
        Type(save, kSaveName, "keep"); // another name by case only: not asked about
        Click(save, wxID_OK);
    });
    Click(dialog, wxID_SAVE);
    // Only the question about Keep was asked. The test expects keep.vrs to be written as a
    // separate file next to the untouched Keep.vrs.
    EXPECT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(Contents(GetBatchPath() + "Keep.vrs"), "A\tB\tC\n");
    EXPECT_EQ(Contents(GetBatchPath() + "keep.vrs"), "Vireo Intake Sharpener 2\tCapture\tGentle\n");
}

TEST_F(BatchListTest, ANameThatCannotBeAFileIsRefusedAndAFailedSaveIsReported)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    SetCheck(dialog, kShowBatch, true);
    Click(dialog, wxID_ADD);
    modal->Run([this](wxDialog* save) {
        // A name with a slash is refused with a message before any file is written, and the save
        // dialog stays open.
        Type(save, kSaveName, "a/b");
        modal->Answer(wxID_OK);
        Click(save, wxID_OK);
        EXPECT_TRUE(save->IsModal()) << "the name can be changed";
        Click(save, wxID_CANCEL);
    });
    Click(dialog, wxID_SAVE);
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(modal->messages[0], "A batch set name cannot contain \"/\" or be \".\" or \"..\": \"a/b\".");

    // A folder stands where the file would go: the write fails, and says so.
    std::filesystem::create_directories(GetBatchPath() + "Blocked.vrs/inside");
    modal->Run([](wxDialog* save) {
        Type(save, kSaveName, "Blocked");
        Click(save, wxID_OK);
    });
    modal->Answer(wxID_YES); // it is listed, so the replace question comes first
    modal->Answer(wxID_OK);
    Click(dialog, wxID_SAVE);
    // Three messages in all: the earlier refusal, the replace question, and the report that the
    // save failed.
    ASSERT_EQ(modal->messages.size(), 3u);
    EXPECT_EQ(modal->messages[2], "The batch set 'Blocked' could not be saved.");
}

} // namespace
