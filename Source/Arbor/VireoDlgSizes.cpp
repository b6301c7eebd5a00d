// The main dialog's width, height and resolution fields of a resizing effect, and the
// resize step they ask for.
#include "VireoDlg.h"
#include "controls/wxRefocusTextCtrl.h"
#include "dialog/RulerUnits.h"
#include "host/HostQueries.h"

#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <cmath>

namespace {

// The text of a size field as a number above 0; none for anything else.
std::optional<double> PositiveNumber(const wxString& text)
{
    double value = 0;
    // ToCDouble reads with a dot as the decimal sign whatever the user's locale; NaN, infinities,
    // zero and negative numbers all give no value, so "0", "-5" and "inf" are refused alike.
    if (!text.ToCDouble(&value) || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

// Type 0 hides the length fields, type 1 shows them in pixels, and types above 1 also show the
// resolution field; otherwise the length fields use the host's ruler units.
void VireoDlg::SetResampleType(int type)
{
    // The previous mode decides below whether the fields are refilled: calling again with the same
    // type keeps what the user typed.
    const int old = resizeMode;
    resizeMode = type;
    const int units = GetUnitsType();

    const bool sized = type != 0;
    const char* lengthUnit = RulerUnitSymbol(type == 1 ? kRulerPixels : units);
    for (wxWindow* control : {static_cast<wxWindow*>(widthLabel), static_cast<wxWindow*>(widthText),
             static_cast<wxWindow*>(widthUnit), static_cast<wxWindow*>(heightLabel),
             static_cast<wxWindow*>(heightText), static_cast<wxWindow*>(heightUnit)})
        control->Show(sized);
    widthUnit->SetLabel(lengthUnit);
    heightUnit->SetLabel(lengthUnit);
    // A new document size keeps the pixels: typed in pixels, it could not change them.
    const bool lengthsEditable = !(units == kRulerPixels && type == 2);
    widthText->Enable(lengthsEditable);
    heightText->Enable(lengthsEditable);
    resolutionLabel->Show(type > 1);
    resolutionText->Show(type > 1);
    resolutionUnit->Show(type > 1);

    // On a change to type 2 the resolution is chosen so that the pixel count stays: 720 points at
    // 300 ppi is 3000 pixels, and a newWidth of 360 points gives 720 × 300 / 360 = 600 ppi, still
    // 3000 pixels.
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

// Converts with the same units and resolution that TypedLength reads back with, pixels as whole
// numbers and other units with %g; a conversion with no result leaves the field as it is, and
// ChangeValue sends no text event, so the field's handler is not triggered.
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

// Gives points, or nothing for text that is not a positive number or cannot be converted in the
// current units.
std::optional<double> VireoDlg::TypedLength(const wxRefocusTextCtrl* field) const
{
    const std::optional<double> value = PositiveNumber(field->GetValue());
    if (!value)
        return std::nullopt;
    return RulerUnitsToPoints(*value, resizeMode == 1 ? kRulerPixels : GetUnitsType(), newResolution);
}

// Checks the shown, enabled fields in the order width, height, resolution, each on its own fresh
// Request(), and stops at the first that is no number or that RequestProblem refuses; *field is
// set before each check, so on a problem it names that field. An empty string means every checked
// field holds a size.
wxString VireoDlg::SizeFieldsProblem(wxRefocusTextCtrl** field) const
{
    using Typing = void (*)(ResizeRequest&, double, int, const DocumentSize&);
    const struct {
        wxRefocusTextCtrl* field;
        const char* name;
        Typing type;
    } fields[] = {{widthText, "width", TypeWidth}, {heightText, "height", TypeHeight},
        {resolutionText, "resolution", TypeResolution}};
    for (const auto& [text, name, type] : fields) {
        if (!text->IsShown() || !text->IsEnabled())
            continue;
        *field = text;
        const std::optional<double> value
            = text == resolutionText ? PositiveNumber(text->GetValue()) : TypedLength(text);
        if (!value)
            return wxString::Format(
                "The %s \"%s\" is not a size: type a number above 0.", name, text->GetValue());
        ResizeRequest request = Request();
        type(request, *value, resizeMode, Document());
        const std::string problem = RequestProblem(request);
        if (!problem.empty())
            return wxString::Format(
                "The %s %s cannot be made: %s.", name, text->GetValue(), wxString::FromUTF8(problem));
    }
    return wxEmptyString;
}

// On a problem the user is told, and the faulty field gets the focus with its text selected for
// retyping.
bool VireoDlg::SizeFieldsHoldASize()
{
    wxRefocusTextCtrl* field = nullptr;
    const wxString problem = SizeFieldsProblem(&field);
    if (problem.empty())
        return true;
    wxMessageBox(problem, "Norvane Dozerid", wxOK | wxICON_ERROR, this);
    field->SetFocus();
    field->SelectAll();
    return false;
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

// Each valid keystroke updates the stored size at once and refreshes the fields derived from it,
// never the width field being typed in; text that does not parse or is refused leaves everything
// as it was.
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
    const std::optional<double> resolution = PositiveNumber(resolutionText->GetValue());
    if (!resolution)
        return;
    ResizeRequest request = Request();
    TypeResolution(request, *resolution, resizeMode, Document());
    if (!Accept(request))
        return;
    // Only type 2 derives the lengths from the resolution, so only there are they shown again.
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
