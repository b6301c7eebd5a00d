#include "wxListBoxGrid.h"

#include "wxNoFocusGridCellStringRenderer.h"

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
}

void wxListBoxGrid::OnSize(wxSizeEvent& event)
{
    if (GetNumberCols() > 0)
        SetColSize(0, event.GetSize().GetWidth() - kScrollBarRoom);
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
wxEND_EVENT_TABLE()
