/*
 * Draws grid text cells, repainting selected ones in its own colours when showSelection is set,
 * and framing each cell of the cursor's row while the grid has the focus.
 */
#include "wxNoFocusGridCellStringRenderer.h"

#include <wx/dc.h>

namespace {

// White text on these is above 4.5:1 in contrast: dark blue with the focus, dark grey without.
const wxColour kFocusedSelection(0x1c, 0x4f, 0x9c);
const wxColour kUnfocusedSelection(0x5e, 0x5e, 0x5e);

} // namespace

wxNoFocusGridCellStringRenderer::wxNoFocusGridCellStringRenderer(bool showSelection)
    : showSelection(showSelection)
{
}

void wxNoFocusGridCellStringRenderer::Draw(wxGrid& grid, wxGridCellAttr& attributes, wxDC& dc,
    const wxRect& rectangle, int row, int column, bool isSelected)
{
    const bool focused = grid.HasFocus();
    const bool shownSelected = isSelected && showSelection;
    if (shownSelected) {
        // A copy, so the new colours do not change the attribute the grid shares with other cells.
        const wxGridCellAttrPtr selected(attributes.Clone());
        selected->SetBackgroundColour(focused ? kFocusedSelection : kUnfocusedSelection);
        selected->SetTextColour(*wxWHITE);
        // Passing false keeps the base class from painting its own selection colours over these.
        wxGridCellStringRenderer::Draw(grid, *selected, dc, rectangle, row, column, false);
    } else {
        wxGridCellStringRenderer::Draw(grid, attributes, dc, rectangle, row, column, false);
    }
    // Every column of the cursor's row is framed, so the whole entry shows as focused; the pen
    // contrasts with what lies beneath, white on a selection and blue otherwise.
    if (focused && row == grid.GetGridCursorRow()) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(shownSelected ? *wxWHITE : kFocusedSelection, 1, wxPENSTYLE_SHORT_DASH));
        dc.DrawRectangle(wxRect(rectangle).Deflate(2));
    }
}

wxGridCellRenderer* wxNoFocusGridCellStringRenderer::Clone() const
{
    return new wxNoFocusGridCellStringRenderer(showSelection);
}
