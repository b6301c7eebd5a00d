// The main dialog from the keyboard alone, with the display's own keys: Tab, Shift+Tab and
// Ctrl+Tab reach every control, the picture included, and leave the batch list again (after
// Info too, whose next stops lead into the list); the batch list is chosen from with the
// arrow keys; and the picture zooms with +, - and Space.
#include "ControlIds.h"
#include "PreviewFixture.h"
#include "dialog/Browser.h"

#include <wx/grid.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

class KeyboardTest : public PreviewTest {
protected:
    // The controls the focus visits, from the one it starts at, when key (with modifiers) is
    // pressed count times.
    static std::vector<int> Visits(wxWindow* dialog, int start, int key, int modifiers, int count)
    {
        dialog->FindWindow(start)->SetFocus();
        Flush();
        std::vector<int> visited;
        for (int press = 0; press < count; ++press) {
            PressKeyOnDisplay(dialog, key, modifiers);
            const wxWindow* focus = wxWindow::FindFocus();
            // The grid's focus is in its cell area, a window of its own.
            while (focus != nullptr && focus->GetParent() != dialog)
                focus = focus->GetParent();
            visited.push_back(focus != nullptr ? focus->GetId() : wxID_NONE);
        }
        return visited;
    }
};

// The controls Tab and Shift+Tab must reach (the toolkit does not report its choices'
// focus, so they are not looked for here); with one entry listed and none selected, Delete
// is disabled and skipped.
const std::set<int> kReached = {kProxy, kMerge, kShowBatch, kCreateMask, wxID_OK, wxID_CANCEL, kHelp, kInfo,
    wxID_PREVIEW, kBatchGrid, wxID_ADD, kLoad, wxID_SAVE};

TEST_F(KeyboardTest, TabAndShiftTabReachEveryControlAndLeaveTheBatchList)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    params->showBatch = true;
    VireoDlg* dialog = OpenMainDialog(*params);
    Click(dialog, wxID_ADD);
    for (const int modifiers : {int {wxMOD_NONE}, int {wxMOD_SHIFT}, int {wxMOD_CONTROL}}) {
        const std::vector<int> visited = Visits(dialog, kHelp, WXK_TAB, modifiers, 24);
        const std::set<int> reached(visited.begin(), visited.end());
        for (const int id : kReached)
            EXPECT_TRUE(reached.contains(id)) << id << " with modifiers " << modifiers;
        EXPECT_EQ(visited.back(), visited[visited.size() - 1 - kReached.size() - 3])
            << "round and round (the three choices unseen), modifiers " << modifiers;
    }
}

TEST_F(KeyboardTest, AfterInfoTheKeyboardStillMoves)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    params->showBatch = true;
    VireoDlg* dialog = OpenMainDialog(*params);
    SetBrowserForTesting([](const wxString&) { return true; });
    Click(dialog, wxID_ADD);
    dialog->FindWindow(kInfo)->SetFocus();
    Flush();
    Click(dialog, kInfo);
    const std::vector<int> visited = Visits(dialog, kInfo, WXK_TAB, 0, 5);
    SetBrowserForTesting(nullptr);
    EXPECT_EQ(visited, (std::vector<int> {wxID_PREVIEW, kBatchGrid, wxID_ADD, kLoad, wxID_SAVE}));
}

TEST_F(KeyboardTest, TheArrowKeysChooseInTheBatchList)
{
    OpenDocument(1000, 500, 300);
    auto params = MakeParams();
    params->showBatch = true;
    VireoDlg* dialog = OpenMainDialog(*params);
    for (int entry = 0; entry < 3; ++entry)
        Click(dialog, wxID_ADD);
    auto* grid = Find<wxGrid>(dialog, kBatchGrid);
    // The dialog takes its new order of keyboard stops when it is next idle.
    for (int round = 0; round < 10; ++round) {
        Flush();
        wxMilliSleep(20);
    }
    EXPECT_EQ(Visits(dialog, wxID_PREVIEW, WXK_TAB, 0, 1), std::vector<int> {kBatchGrid});
    const auto selected = [grid] {
        const wxArrayInt rows = grid->GetSelectedRows();
        return std::vector<int>(rows.begin(), rows.end());
    };
    PressKeyOnDisplay(dialog, WXK_DOWN);
    EXPECT_EQ(selected(), std::vector<int> {1});
    PressKeyOnDisplay(dialog, WXK_DOWN, wxMOD_SHIFT);
    std::vector<int> rows = selected();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int> {1, 2}));
    EXPECT_TRUE(Enabled(dialog, wxID_DELETE));
    // Tab goes on from the list to its buttons: Add, then Delete now that it deletes.
    PressKeyOnDisplay(dialog, WXK_TAB);
    PressKeyOnDisplay(dialog, WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), dialog->FindWindow(wxID_DELETE));
    PressKeyOnDisplay(dialog, WXK_SPACE);
    EXPECT_EQ(grid->GetNumberRows(), 1);
}

TEST_F(KeyboardTest, ThePictureZoomsWithPlusMinusAndSpace)
{
    // 1000 x 500 pixels, shown at 512 x 256: the 100 % view of the middle starts at 244, 122.
    OpenPatternDocument(1000, 500, 72);
    auto params = MakeParams();
    VireoDlg* dialog = OpenMainDialog(*params);
    const wxImage fitted = Shown(dialog);
    const auto zoomedToTheMiddle = [dialog] {
        return Sample(Shown(dialog), 0, 0, 0) == PatternSample(244, 122, 0)
            && Sample(Shown(dialog), 0, 0, 1) == PatternSample(244, 122, 1);
    };
    const auto fittedAgain
        = [&] { return Sample(Shown(dialog), 300, 100, 1) == Sample(fitted, 300, 100, 1); };
    dialog->FindWindow(kProxy)->SetFocus();
    Flush();
    PressKeyOnDisplay(dialog, '+', wxMOD_SHIFT);
    UpdateUI(dialog);
    EXPECT_TRUE(zoomedToTheMiddle()) << "+";
    PressKeyOnDisplay(dialog, '-');
    UpdateUI(dialog);
    EXPECT_TRUE(fittedAgain()) << "-";
    PressKeyOnDisplay(dialog, WXK_SPACE);
    UpdateUI(dialog);
    EXPECT_TRUE(zoomedToTheMiddle()) << "Space";
    PressKeyOnDisplay(dialog, WXK_SPACE);
    UpdateUI(dialog);
    EXPECT_TRUE(fittedAgain()) << "Space again";
}

} // namespace
