#include "wxListBoxGrid.h"

#include "wxNoFocusGridCellStringRenderer.h"

#include <algorithm>

namespace {

// Room left beside the first column for the vertical scroll bar.
constexpr int kScrollBarRoom = 30;

} // namespace

wxIMPLEMENT_CLASS(wxListBoxGrid, wxGrid);

wxListBoxGrid::wxListBoxGrid(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
    long style, bool hideSelection)
    : wxGrid(parent, id, position, size, style, wxASCII_STR(wxGridNameStr))
{
    // Text cells are drawn by the renderer that shows selections only when asked to.
    RegisterDataType(
        wxGRID_VALUE_STRING, new wxNoFocusGridCellStringRenderer(!hideSelection), new wxGridCellTextEditor);
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    // The renderer marks the focused entry as a whole instead of the grid's cell frame.
    SetCellHighlightPenWidth(0);
    SetCellHighlightROPenWidth(0);
}

void wxListBoxGrid::OnSize(wxSizeEvent& event)
{
    if (GetNumberCols() > 0)
        SetColSize(0, event.GetSize().GetWidth() - kScrollBarRoom);
    event.Skip(); // the grid fits its rows' area to the new size
}

int wxListBoxGrid::RowAfterKey(int key, int row) const
{
    const int last = GetNumberRows() - 1;
    const int page
        = std::max(1, GetGridWindow()->GetClientSize().GetHeight() / std::max(1, GetDefaultRowSize()));
    switch (key) {
    case WXK_UP: return std::max(0, row - 1);
    case WXK_DOWN: return std::min(last, row + 1);
    case WXK_HOME: return 0;
    case WXK_END: return last;
    case WXK_PAGEUP: return std::max(0, row - page);
    case WXK_PAGEDOWN: return std::min(last, row + page);
    default: return -1;
    }
}

void wxListBoxGrid::OnKeyDown(wxKeyEvent& event)
{
    // The grid's own Tab goes on to the hidden column and stays there.
    if (event.GetKeyCode() == WXK_TAB) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    const int row
        = GetNumberRows() > 0 ? RowAfterKey(event.GetKeyCode(), std::max(0, GetGridCursorRow())) : -1;
    if (row < 0 || event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    // A choice is extended from where it started, or from the cursor when the mouse made it.
    if (!event.ShiftDown() || !IsInSelection(anchorRow, 0))
        anchorRow = event.ShiftDown() ? std::max(0, GetGridCursorRow()) : row;
    ClearSelection();
    SelectBlock(std::min(anchorRow, row), 0, std::max(anchorRow, row), GetNumberCols() - 1);
    SetGridCursor(row, 0);
    MakeCellVisible(row, 0);
}

wxSize wxListBoxGrid::DoGetBestSize() const
{
    return wxSize(GetDefaultColSize() + kScrollBarRoom, wxGrid::DoGetBestSize().GetHeight());
}

void wxListBoxGrid::CreateList(int columns, int columnWidth)
{
    SetDefaultColSize(columnWidth);
    SetDefaultRowSize(48);
    SetColLabelSize(0);
    SetRowLabelSize(0);
    CreateGrid(1, columns, wxGridSelectRows);
}

int wxListBoxGrid::MeasureEntryHeight()
{
    SetDefaultCellFont(GetFont());
    if (GetNumberRows() == 0)
        AppendRows(1);
    SetCellValue(0, 0, "A\nB\nC");
    AutoSizeRows(true);
    const int height = GetRowSize(0);
    SetDefaultRowSize(height, true);
    SetScrollLineY(height);
    DeleteAllRows();
    return height;
}

int wxListBoxGrid::AppendEntry(const wxString& text)
{
    AppendRows(1);
    const int row = GetNumberRows() - 1;
    SetReadOnly(row, 0);
    SetCellValue(row, 0, text);
    return row;
}

void wxListBoxGrid::DeleteAllRows()
{
    if (GetNumberRows() > 0)
        DeleteRows(0, GetNumberRows());
}

// The event table (to the end of the file, which the formatter leaves as it is).
// clang-format off
wxBEGIN_EVENT_TABLE(wxListBoxGrid, wxGrid)
    EVT_SIZE(wxListBoxGrid::OnSize)
    EVT_KEY_DOWN(wxListBoxGrid::OnKeyDown)
wxEND_EVENT_TABLE()
