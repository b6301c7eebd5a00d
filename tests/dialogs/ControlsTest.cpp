// The custom controls: the list-box grid and its renderer, the refocusing text field and
// the dialogs' base.
#include "AboutDlg.h"
#include "ControlIds.h"
#include "DialogFixture.h"
#include "controls/wxListBoxGrid.h"
#include "controls/wxNoFocusGridCellStringRenderer.h"
#include "controls/wxPSDialog.h"
#include "controls/wxRefocusTextCtrl.h"

#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace {

using ControlsTest = DialogTest;

// A shown dialog holding a list-box grid of one column.
struct GridWindow {
    // The grid gets 300 by 150, and hideSelection sets whether its own renderer shows selected
    // rows. CreateList makes one column 270 wide, 30 less than the grid, and DeleteAllRows leaves
    // the grid empty.
    explicit GridWindow(bool hideSelection)
        : dialog(new wxDialog(nullptr, wxID_ANY, "grid"))
        , grid(new wxListBoxGrid(dialog, wxID_ANY, wxDefaultPosition, wxSize(300, 150),
              wxVSCROLL | wxBORDER_SUNKEN, hideSelection))
    {
        grid->CreateList(1, 270);
        grid->DeleteAllRows();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid);
        // The dialog is sized around the grid and shown. Flush lets it settle before the tests
        // measure anything.
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        Flush();
    }
    wxDialog* dialog;
    wxListBoxGrid* grid;
};

TEST_F(ControlsTest, TheFirstColumnIsThirtyPixelsNarrowerThanTheGrid)
{
    GridWindow window(false);
    EXPECT_EQ(window.grid->GetSize().GetWidth(), 300);
    EXPECT_EQ(window.grid->GetColSize(0), 270);
    // Widening the grid to 420 makes the column 390, so the 30-pixel gap holds after a resize too,
    // not only at creation.
    window.grid->SetMinSize(wxSize(420, 150));
    window.dialog->Fit();
    Flush();
    EXPECT_EQ(window.grid->GetSize().GetWidth(), 420);
    EXPECT_EQ(window.grid->GetColSize(0), 390);
    EXPECT_FALSE(window.grid->HasFocus()) << "never shown as focused";
}

TEST_F(ControlsTest, TheGridScrollsByWholeEntriesAndNeverSideways)
{
    GridWindow window(false);
    // One entry is three text lines. Its measured height becomes both each row's height and the
    // vertical scroll unit.
    const int height = window.grid->MeasureEntryHeight();
    EXPECT_GT(height, 3 * window.grid->GetCharHeight() - 1) << "three lines";
    EXPECT_EQ(window.grid->GetNumberRows(), 0);
    for (int entry = 0; entry < 10; ++entry)
        window.grid->AppendEntry(wxString::Format("Module\nSet\nEffect %d", entry));
    Flush();
    int unitX = 0, unitY = 0;
    window.grid->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(unitY, height);
    EXPECT_EQ(window.grid->GetRowSize(0), height);
    // Ten entries give a vertical range of 10 units, one per entry.
    EXPECT_EQ(window.grid->GetScrollRange(wxVERTICAL), 10);
    EXPECT_FALSE(window.grid->IsScrollbarShown(wxHORIZONTAL));
    // The x of 3 has no effect: with no sideways scrolling, the view starts at column 0 and row 1.
    window.grid->Scroll(3, 1);
    EXPECT_EQ(window.grid->GetViewStart(), wxPoint(0, 1)) << "one entry down, nothing sideways";
    EXPECT_TRUE(window.grid->IsReadOnly(9, 0));
    EXPECT_EQ(window.grid->GetCellValue(9, 0), "Module\nSet\nEffect 9");
    window.grid->DeleteAllRows();
    EXPECT_EQ(window.grid->GetNumberRows(), 0);
}

// The colour the renderer paints a cell's corner with.
wxColour PaintedCorner(wxGrid& grid, wxGridCellRenderer& renderer, bool isSelected)
{
    // Draws cell 0,0 into a 40 by 20, 24-bit bitmap, then reads the pixel at (38, 1) near the top
    // right corner.
    wxBitmap bitmap(40, 20, 24);
    {
        wxMemoryDC dc(bitmap);
        // GetOrCreateCellAttr hands back a reference, which the DecRef releases once drawing is
        // done.
        wxGridCellAttr* attributes = grid.GetOrCreateCellAttr(0, 0);
        renderer.Draw(grid, *attributes, dc, wxRect(0, 0, 40, 20), 0, 0, isSelected);
        attributes->DecRef();
    }
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(38, 1), image.GetGreen(38, 1), image.GetBlue(38, 1));
}

TEST_F(ControlsTest, ASelectedCellLooksSelectedOnlyWhenTheGridShowsSelections)
{
    GridWindow window(true);
    window.grid->AppendEntry("entry");
    const wxColour background = window.grid->GetDefaultCellBackgroundColour();
    wxNoFocusGridCellStringRenderer hiding(false);
    wxNoFocusGridCellStringRenderer showing(true);
    // A renderer made with false paints the plain background even for a selected cell. One made
    // with true paints a selected cell in another colour.
    EXPECT_EQ(PaintedCorner(*window.grid, hiding, true), background);
    EXPECT_EQ(PaintedCorner(*window.grid, hiding, false), background);
    EXPECT_NE(PaintedCorner(*window.grid, showing, true), background);
    EXPECT_EQ(PaintedCorner(*window.grid, showing, false), background);

    // The grid's own cells are drawn by the renderer, which follows hideSelection.
    for (bool hide : {true, false}) {
        GridWindow other(hide);
        other.grid->AppendEntry("entry");
        wxGridCellRenderer* renderer = other.grid->GetCellRenderer(0, 0);
        auto* own = dynamic_cast<wxNoFocusGridCellStringRenderer*>(renderer);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->showSelection, !hide);
        // Clone returns a new reference-counted renderer, so the unique_ptr releases it with
        // DecRef instead of delete. The clone must keep showSelection.
        std::unique_ptr<wxGridCellRenderer, void (*)(wxGridCellRenderer*)> copy(
            own->Clone(), [](wxGridCellRenderer* r) { r->DecRef(); });
        EXPECT_EQ(dynamic_cast<wxNoFocusGridCellStringRenderer&>(*copy).showSelection, !hide);
        // Releases the reference that GetCellRenderer added.
        renderer->DecRef();
    }
}

TEST_F(ControlsTest, TheCaretComesBackWhereItWasWhenTheFieldGetsTheFocusAgain)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "fields");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* width = new wxRefocusTextCtrl(dialog, kWidth, "123456");
    auto* height = new wxRefocusTextCtrl(dialog, kHeight, "789");
    sizer->Add(width);
    sizer->Add(height);
    dialog->SetSizerAndFit(sizer);
    dialog->Show();
    Flush();
    width->SetFocus();
    Flush();
    // The caret is placed at 3 while the width field has the focus, and then the focus moves to
    // the height field.
    width->SetInsertionPoint(3);
    height->SetFocus();
    Flush();
    ASSERT_EQ(wxWindow::FindFocus(), height);
    height->SelectAll(); // what a field does when tabbed into
    // Back in the width field, the caret must be at 3 again, with nothing selected.
    width->SetFocus();
    Flush();
    ASSERT_EQ(wxWindow::FindFocus(), width);
    long from = -1, to = -1;
    width->GetSelection(&from, &to);
    EXPECT_EQ(width->GetInsertionPoint(), 3);
    EXPECT_EQ(from, to) << "nothing selected";
    // The field keeps the standard text control name.
    EXPECT_EQ(width->GetName(), wxTextCtrlNameStr);

    // A text rewritten meanwhile keeps the caret inside it.
    height->SetFocus();
    Flush();
    // ChangeValue shortens the text to one character while the field lacks the focus. The
    // remembered caret of 3 is past its end, so on refocus it lands at 1, the end of the text.
    width->ChangeValue("1");
    width->SetFocus();
    Flush();
    EXPECT_EQ(width->GetInsertionPoint(), 1);
}

TEST_F(ControlsTest, TheDialogsTakeTheFocusThemselves)
{
    // An About box built with null pointers and 0 is enough to check what the dialog base sets up.
    AboutDlg about(nullptr, nullptr, 0);
    const wxPSDialog& base = about;
    // Seen through the base class, the dialog accepts the focus. It also blocks its events from
    // travelling to a parent, and keeps the name "dialog".
    EXPECT_TRUE(base.AcceptsFocus());
    EXPECT_TRUE(about.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(about.GetName(), "dialog");
}

} // namespace
