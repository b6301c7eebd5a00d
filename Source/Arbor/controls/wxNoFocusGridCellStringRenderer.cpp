#include "wxNoFocusGridCellStringRenderer.h"

wxNoFocusGridCellStringRenderer::wxNoFocusGridCellStringRenderer(bool showSelection)
    : showSelection(showSelection)
{
}

void wxNoFocusGridCellStringRenderer::Draw(wxGrid& grid, wxGridCellAttr& attributes, wxDC& dc,
    const wxRect& rectangle, int row, int column, bool isSelected)
{
    wxGridCellStringRenderer::Draw(grid, attributes, dc, rectangle, row, column, isSelected && showSelection);
}

wxGridCellRenderer* wxNoFocusGridCellStringRenderer::Clone() const
{
    return new wxNoFocusGridCellStringRenderer(showSelection);
}
