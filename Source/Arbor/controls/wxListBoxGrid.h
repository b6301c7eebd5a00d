// A grid that behaves like a list box of multi-line entries: one entry per row in its
// first column, scrolled by whole entries, never sideways. From the keyboard, as a list box:
// Tab and Shift+Tab leave it, the arrow, Home, End and page keys choose an entry (with Shift
// they extend the choice), and a focus ring marks the entry the keys are at.
#pragma once

#include <wx/grid.h>

class wxListBoxGrid : public wxGrid {
public:
    // hideSelection: selected rows are drawn like the others.
    wxListBoxGrid(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
        bool hideSelection);

    // Creates the list: one row of columns, entries columnWidth wide and selected as whole
    // rows, no labels.
    void CreateList(int columns, int columnWidth);
    // Measures the height of a three-line entry in the grid's font and makes it the
    // default row height and the vertical scroll step; the grid is left without rows.
    // Returns that height.
    int MeasureEntryHeight();
    // Appends a row whose read-only first cell shows text; returns the row.
    int AppendEntry(const wxString& text);
    void DeleteAllRows();

protected:
    // The first column follows the grid's width, so the grid's own width cannot follow the
    // column: it asks for the default column width and the scroll bar's room.
    wxSize DoGetBestSize() const override;

private:
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // The row key moves the cursor to from row; -1 for a key that moves nothing.
    int RowAfterKey(int key, int row) const;

    // Where a Shift-extended choice started.
    int anchorRow = 0;

    wxDECLARE_CLASS(wxListBoxGrid);
    wxDECLARE_EVENT_TABLE();
};
