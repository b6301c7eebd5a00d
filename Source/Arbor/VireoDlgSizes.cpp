// The main dialog's width, height and resolution fields of a resizing effect, and the
// resize step they ask for.
#include "HostQueries.h"
#include "RulerUnits.h"
#include "VireoDlg.h"
#include "controls/wxRefocusTextCtrl.h"

#include <wx/stattext.h>

#include <cmath>

void VireoDlg::SetResampleType(int type)
{
    const int old = resizeMode;
    resizeMode = type;
    const int units = GetUnitsType();

    const bool sized = type != 0;
    widthLabel->Show(sized);
    widthText->Show(sized);
    heightLabel->Show(sized);
    heightText->Show(sized);
    // A new document size keeps the pixels: typed in pixels, it could not change them.
    const bool lengthsEditable = !(units == kRulerPixels && type == 2);
    widthText->Enable(lengthsEditable);
    heightText->Enable(lengthsEditable);
    resolutionLabel->Show(type > 1);
    resolutionText->Show(type > 1);

    if (type != old && type != 0) {
        if (type == 1)
            newResolution = documentResolution;
        else if (type == 2)
            newResolution = documentWidth * documentResolution / newWidth;
        DisplayWidth();
        DisplayHeight();
        DisplayResolution();
    }
    Relayout();
}

void VireoDlg::DisplayLength(wxRefocusTextCtrl* field, double points)
{
    const int units = resizeMode == 1 ? kRulerPixels : GetUnitsType();
    const std::optional<double> value = PointsToRulerUnits(points, units, newResolution);
    if (value)
        field->ChangeValue(wxString::Format(units == kRulerPixels ? "%.0f" : "%g", *value));
}

void VireoDlg::DisplayWidth()
{
    DisplayLength(widthText, newWidth);
}

void VireoDlg::DisplayHeight()
{
    DisplayLength(heightText, newHeight);
}

void VireoDlg::DisplayResolution()
{
    resolutionText->ChangeValue(wxString::Format("%g", newResolution));
}

std::optional<double> VireoDlg::TypedLength(const wxRefocusTextCtrl* field) const
{
    double value = 0;
    if (!field->GetValue().ToDouble(&value) || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return RulerUnitsToPoints(value, resizeMode == 1 ? kRulerPixels : GetUnitsType(), newResolution);
}

bool VireoDlg::Accept(const ResizeRequest& request)
{
    // Only a size the host can make.
    if (!RequestProblem(request).empty())
        return false;
    lastEdited = request.lastEdited;
    newWidth = request.newWidth;
    newHeight = request.newHeight;
    newResolution = request.newResolution;
    return true;
}

void VireoDlg::OnWidthTextUpdated(wxCommandEvent&)
{
    const std::optional<double> points = TypedLength(widthText);
    if (!points)
        return;
    ResizeRequest request = Request();
    TypeWidth(request, *points, resizeMode, Document());
    if (!Accept(request))
        return;
    DisplayHeight();
    if (resizeMode == 2)
        DisplayResolution();
}

void VireoDlg::OnHeightTextUpdated(wxCommandEvent&)
{
    const std::optional<double> points = TypedLength(heightText);
    if (!points)
        return;
    ResizeRequest request = Request();
    TypeHeight(request, *points, resizeMode, Document());
    if (!Accept(request))
        return;
    DisplayWidth();
    if (resizeMode == 2)
        DisplayResolution();
}

void VireoDlg::OnResolutionTextUpdated(wxCommandEvent&)
{
    double resolution = 0;
    if (!resolutionText->GetValue().ToDouble(&resolution) || !std::isfinite(resolution) || resolution <= 0)
        return;
    ResizeRequest request = Request();
    TypeResolution(request, resolution, resizeMode, Document());
    if (!Accept(request))
        return;
    if (resizeMode == 2) {
        DisplayWidth();
        DisplayHeight();
    }
}

std::unique_ptr<VireoResize> VireoDlg::GenerateResize(const ActionSet* effect) const
{
    if (effect == nullptr)
        return nullptr;
    return ::GenerateResize(effect->resampleType, Request(), Document());
}
