// A grid cell renderer that draws text as the standard one does, but shows selected cells
// as selected only when asked to, then in colours that keep the text readable whether the
// grid has the focus or not; while it has the focus, a focus ring marks the cursor's cell.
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
