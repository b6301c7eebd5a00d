// The load and save dialogs of batch sets, on their own.
#include "ControlIds.h"
#include "DialogFixture.h"
#include "batch/BatchSets.h"
#include "batch/LoadBatchDlg.h"
#include "batch/SaveBatchDlg.h"
#include "controls/wxNoFocusGridCellStringRenderer.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/listbox.h>

#include <filesystem>
#include <fstream>

namespace {

using BatchDialogsTest = DialogTest;

// A batch set whose only entry names the set itself, so that its contents tell it apart.
void WriteSet(const std::string& name)
{
    // Fields are tab-separated. The load dialog shows the first two tabs as line breaks, which is
    // what EntryOf builds for a file written here.
    std::ofstream(GetBatchPath() + name + ".vrs") << "Module\tSet\t" << name << "\n";
}

// The list box's items as UTF-8 strings, in the order they are listed.
std::vector<std::string> Listed(wxWindow* dialog, int id)
{
    std::vector<std::string> names;
    for (const wxString& name : Find<wxListBox>(dialog, id)->GetStrings())
        names.push_back(name.utf8_string());
    return names;
}

// Column 0 of the contents grid, one string for each entry of the selected set.
std::vector<std::string> Contents(wxWindow* dialog)
{
    auto* grid = Find<wxGrid>(dialog, kContents);
    std::vector<std::string> rows;
    for (int row = 0; row < grid->GetNumberRows(); ++row)
        rows.push_back(grid->GetCellValue(row, 0).utf8_string());
    return rows;
}

// The grid text for a set written by WriteSet: "Module\tSet\tName" is shown as
// "Module\nSet\nName".
std::vector<std::string> EntryOf(const std::string& name)
{
    return {"Module\nSet\n" + name};
}

TEST_F(BatchDialogsTest, WithoutBatchSetsTheLoadDialogOffersNothing)
{
    auto* load = new LoadBatchDlg(nullptr, 300);
    load->Show();
    EXPECT_EQ(load->GetId(), kLoadDialog);
    EXPECT_EQ(load->GetTitle(), "Load/Delete Batch Sets");
    EXPECT_TRUE(Listed(load, kLoadList).empty());
    EXPECT_TRUE(Contents(load).empty());
    // With an empty batch folder there is nothing to load or delete, so both buttons stay disabled
    // and the answer is an empty name.
    EXPECT_FALSE(Enabled(load, wxID_OK));
    EXPECT_FALSE(Enabled(load, wxID_DELETE));
    EXPECT_EQ(load->GetBatchSet(), "");
}

TEST_F(BatchDialogsTest, TheLoadDialogShowsTheFirstSetAndAnswersWithTheChosenOne)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        WriteSet(name);
    // Sized has a first entry with extra fields after its label. In the grid the label stays after
    // a tab, the numbers after it are dropped and (Show) is added. Its second entry has only three
    // fields.
    std::ofstream(GetBatchPath() + "Sized.vrs") << "M\tS\tE\t(W=1200)\t1200\t0\t0\t0\t0\ty\t1\n"
                                                   "M\tS\tF\n";
    auto* load = new LoadBatchDlg(nullptr, 300);
    load->Show();
    const std::vector<std::string> names = Listed(load, kLoadList);
    // The test does not fix the order of the four names, so the expected first contents depend on
    // which name comes first.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(Find<wxListBox>(load, kLoadList)->GetSelection(), 0);
    const std::vector<std::string> sized = {"M\nS\nE\t(W=1200)(Show)", "M\nS\nF"};
    EXPECT_EQ(Contents(load), names[0] == "Sized" ? sized : EntryOf(names[0]));
    SelectListItem(load, kLoadList, "Sized");
    EXPECT_EQ(Contents(load), sized);
    SelectListItem(load, kLoadList, "Beta");
    EXPECT_EQ(Contents(load), EntryOf("Beta"));
    EXPECT_TRUE(Enabled(load, wxID_OK));
    // After OK the dialog is no longer shown, but it still answers GetBatchSet with the name that
    // was selected.
    Click(load, wxID_OK);
    EXPECT_EQ(load->GetBatchSet(), "Beta");
    EXPECT_FALSE(load->IsShown());
}

TEST_F(BatchDialogsTest, TheContentsNeverLookSelected)
{
    WriteSet("Alpha");
    auto* load = new LoadBatchDlg(nullptr, 300);
    load->Show();
    auto* grid = Find<wxGrid>(load, kContents);
    ASSERT_EQ(grid->GetNumberRows(), 1);
    // GetCellRenderer hands back a reference the caller must release, hence the DecRef below.
    auto* renderer = dynamic_cast<wxNoFocusGridCellStringRenderer*>(grid->GetCellRenderer(0, 0));
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->showSelection);
    renderer->DecRef();
    // The selection colours equal the default cell colours, so a selected row is drawn like any
    // other.
    EXPECT_EQ(grid->GetSelectionBackground(), grid->GetDefaultCellBackgroundColour());
    EXPECT_EQ(grid->GetSelectionForeground(), grid->GetDefaultCellTextColour());
    // Three entries of three lines show, no more.
    EXPECT_EQ(grid->GetMinSize(), grid->GetMaxSize());
    // The minimum size equals the maximum, so the sizer cannot stretch the grid. The height is
    // three rows of the default height plus 6 pixels, and the width is 325.
    EXPECT_EQ(grid->GetMinSize().GetHeight(), 3 * grid->GetDefaultRowSize() + 6);
    EXPECT_EQ(grid->GetMinSize().GetWidth(), 325);
}

TEST_F(BatchDialogsTest, DeletingASetSelectsTheNextOrThePreviousOne)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        WriteSet(name);
    auto* load = new LoadBatchDlg(nullptr, 300);
    load->Show();
    auto* list = Find<wxListBox>(load, kLoadList);
    std::vector<std::string> names = Listed(load, kLoadList);

    // The last one: the one before it is selected and shown.
    SelectListItem(load, kLoadList, names[2]);
    // Deleting the last of three removes its file from the folder, and the selection moves to
    // index 1, the new last item.
    Click(load, wxID_DELETE);
    EXPECT_FALSE(std::filesystem::exists(GetBatchPath() + names[2] + ".vrs"));
    EXPECT_EQ(Listed(load, kLoadList), (std::vector<std::string> {names[0], names[1]}));
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(Contents(load), EntryOf(names[1]));

    // The first one: the next one moves up and is selected.
    SelectListItem(load, kLoadList, names[0]);
    Click(load, wxID_DELETE);
    EXPECT_EQ(Listed(load, kLoadList), std::vector<std::string> {names[1]});
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(Contents(load), EntryOf(names[1]));

    // The only one: nothing is left to select or show.
    Click(load, wxID_DELETE);
    EXPECT_TRUE(Listed(load, kLoadList).empty());
    EXPECT_TRUE(Contents(load).empty());
    EXPECT_FALSE(Enabled(load, wxID_OK));
    EXPECT_TRUE(ListBatchSets().empty()) << "every file is gone";
}

TEST_F(BatchDialogsTest, ASetThatCannotBeDeletedSaysSoAndStays)
{
    std::filesystem::create_directories(GetBatchPath() + "Stuck.vrs/inside");
    auto* load = new LoadBatchDlg(nullptr, 300);
    load->Show();
    EXPECT_EQ(Listed(load, kLoadList), std::vector<std::string> {"Stuck"});
    EXPECT_TRUE(Contents(load).empty()) << "it cannot be read";
    // This answer is for the error box that Delete raises. The fixture records that box's text in
    // messages.
    modal->Answer(wxID_OK);
    Click(load, wxID_DELETE);
    ASSERT_EQ(modal->messages.size(), 1u);
    EXPECT_EQ(modal->messages[0], "The batch set 'Stuck' could not be deleted.");
    EXPECT_EQ(Listed(load, kLoadList), std::vector<std::string> {"Stuck"});
}

TEST_F(BatchDialogsTest, TheSaveDialogOffersTheSetsAndNeedsAName)
{
    for (const char* name : {"Alpha", "Beta"})
        WriteSet(name);
    auto* save = new SaveBatchDlg(nullptr);
    save->Show();
    EXPECT_EQ(save->GetId(), kSaveDialog);
    EXPECT_EQ(save->GetTitle(), "Save Batch Set");
    // OK is labelled Save and is the dialog's default item.
    EXPECT_EQ(Find<wxButton>(save, wxID_OK)->GetLabel(), "Save");
    EXPECT_EQ(save->GetDefaultItem(), save->FindWindow(wxID_OK));
    EXPECT_EQ(Listed(save, kSaveList).size(), 2u);
    // Unlike the load dialog, the save dialog starts with no set selected.
    EXPECT_EQ(Find<wxListBox>(save, kSaveList)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(save->FindWindow(kSaveName)->GetToolTipText(), "Save Batch Set");
    EXPECT_FALSE(Enabled(save, wxID_OK)) << "no name yet";
    // Picking a listed set copies its name into the field, which enables Save. Clearing the field
    // disables it again.
    SelectListItem(save, kSaveList, "Beta");
    EXPECT_EQ(Find<wxTextCtrl>(save, kSaveName)->GetValue(), "Beta");
    EXPECT_TRUE(Enabled(save, wxID_OK));
    Type(save, kSaveName, "");
    EXPECT_FALSE(Enabled(save, wxID_OK));
    Type(save, kSaveName, "New One");
    Click(save, wxID_OK);
    EXPECT_EQ(save->GetBatchSet(), "New One");
    EXPECT_TRUE(modal->messages.empty()) << "a new name is not asked about";
}

// A name of the length people give sets fits in the field without scrolling.
TEST_F(BatchDialogsTest, TheSaveDialogShowsAUsualNameWhole)
{
    auto* save = new SaveBatchDlg(nullptr);
    save->Show();
    auto* field = Find<wxTextCtrl>(save, kSaveName);
    for (const char* name : {"Evening Prints", "Web Output for the Client"}) {
        Type(save, kSaveName, name);
        // The field must be wider than the text by more than 10 pixels.
        EXPECT_GT(field->GetClientSize().x, field->GetTextExtent(name).x + 10) << name;
    }
}

TEST_F(BatchDialogsTest, AnsweringNoClosesTheSaveDialogWithoutAName)
{
    WriteSet("Alpha");
    auto* save = new SaveBatchDlg(nullptr);
    save->Show();
    Type(save, kSaveName, "Alpha");
    // Alpha already exists, so OK asks whether to replace it. No closes the dialog and leaves the
    // answer empty.
    modal->Answer(wxID_NO);
    Click(save, wxID_OK);
    EXPECT_FALSE(save->IsShown());
    EXPECT_EQ(save->GetBatchSet(), "");
}

} // namespace
