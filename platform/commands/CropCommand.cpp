// Crop: cuts the document down to a rectangle of whole pixels inside the canvas.
#include "PITerms.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <cmath>

namespace platform {
namespace {

// A key that may be present but must be zero: the crop neither rotates nor resizes.
void RequireZero(const ActionDescriptor& parameters, uint32_t key, uint32_t unit, const char* what)
{
    const UnitFloat* value = OptionalTyped<UnitFloat>(parameters, key);
    if (value != nullptr && UnitValue(*value, key, {unit}) != 0.0)
        throw CommandError(
            piParamErr, std::string("Crop cannot ") + what + "; \"" + IdentifierText(key) + "\" must be 0");
}

} // namespace

void CropDocument(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    const ActionDescriptor& rectangle = *RequiredObject(parameters, keyTo, {classRectangle}).descriptor;
    const auto edge = [&rectangle](const char(&key)[5]) {
        return UnitValue(Required<UnitFloat>(rectangle, FourCharCode(key)), FourCharCode(key), {unitPixels});
    };
    const double top = edge("Top ");
    const double left = edge("Left");
    const double bottom = edge("Btom");
    const double right = edge("Rght");
    RequireZero(parameters, keyAngle, unitAngle, "rotate");
    RequireZero(parameters, keyWidth, unitPixels, "resize");
    RequireZero(parameters, keyHeight, unitPixels, "resize");
    RequireZero(parameters, keyResolution, unitDensity, "change the resolution");
    RequireWorkableDocument(document, "Crop");

    const DocumentContent& content = document.content;
    const auto pixel = [](double edge) { return static_cast<int>(std::lround(edge)); };
    const bool inside = top >= 0 && left >= 0 && bottom <= content.height && right <= content.width;
    const PixelRect rect
        = inside ? PixelRect {pixel(left), pixel(top), pixel(right), pixel(bottom)} : PixelRect {};
    Check(inside && rect.Width() > 0 && rect.Height() > 0,
        "the crop rectangle (top " + NumberText(top) + ", left " + NumberText(left) + ", bottom "
            + NumberText(bottom) + ", right " + NumberText(right) + ") must hold at least one pixel of the "
            + std::to_string(content.width) + " x " + std::to_string(content.height)
            + " canvas and lie inside it");

    ChangeDocument(host, document, "Crop", [&rect](DocumentContent& cropped) {
        TransformRasters(
            cropped, [&rect](const Raster& raster, RasterRole) { return Cropped(raster, rect); });
        cropped.width = rect.Width();
        cropped.height = rect.Height();
    });
}

} // namespace platform
