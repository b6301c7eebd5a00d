// A grid cell renderer that draws text as the standard one does, but shows selected cells
// as selected only when asked to.
#pragma once

#include <wx/grid.h>

class wxNoFocusGridCellStringRenderer : public wxGridCellStringRenderer {
public:
    explicit wxNoFocusGridCellStringRenderer(bool showSelection);

    void Draw(wxGrid& grid, wxGridCellAttr& attributes, wxDC& dc, const wxRect& rectangle, int row,
        int column, bool isSelected) override;
    wxGridCellRenderer* Clone() const override;

    bool showSelection;
};
