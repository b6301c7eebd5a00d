// Crop: cuts the document down to a rectangle of whole pixels inside the canvas.
#include "CommandParameters.h"
#include "PITerms.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <cmath>

namespace platform {

// Crops the referenced document to the rectangle under keyTo; every check runs before anything
// changes, so a refused crop leaves the document as it was.
void CropDocument(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    // The object under keyTo must be of class classRectangle, and its four edges are checked
    // against the set declared for that class.
    const CheckedParameters rectangle(
        *RequiredObject(parameters, keyTo, {classRectangle}).descriptor, ParametersOf(classRectangle));
    const double top = rectangle.Number(keyTop);
    const double left = rectangle.Number(keyLeft);
    const double bottom = rectangle.Number(keyBottom);
    const double right = rectangle.Number(keyRight);
    const CheckedParameters values(parameters, ParametersOf(eventCrop));
    // Angle, width, height and resolution may be given only as 0; a value such as an angle of 90
    // is refused with the message that Crop cannot rotate.
    for (const auto& [key, what] : {std::pair {keyAngle, "rotate"}, {keyWidth, "resize"},
             {keyHeight, "resize"}, {keyResolution, "change the resolution"}}) {
        if (values.Number(key) != 0.0)
            throw CommandError(piParamErr,
                std::string("Crop cannot ") + what + "; \"" + IdentifierText(key) + "\" must be 0");
    }
    RequireWorkableDocument(document, "Crop");

    const DocumentContent& content = document.content;
    // Edges round to the nearest whole pixel, halves away from zero, so 10.5 becomes 11.
    const auto pixel = [](double edge) { return static_cast<int>(std::lround(edge)); };
    // The bounds are tested on the unrounded edges, and outside them the rectangle is left empty
    // so the check below fails; with top 0.2 and bottom 0.4, both edges round to 0, leaving no
    // rows.
    const bool inside = top >= 0 && left >= 0 && bottom <= content.height && right <= content.width;
    const PixelRect rect
        = inside ? PixelRect {pixel(left), pixel(top), pixel(right), pixel(bottom)} : PixelRect {};
    Check(inside && rect.Width() > 0 && rect.Height() > 0,
        "the crop rectangle (top " + NumberText(top) + ", left " + NumberText(left) + ", bottom "
            + NumberText(bottom) + ", right " + NumberText(right) + ") must hold at least one pixel of the "
            + std::to_string(content.width) + " x " + std::to_string(content.height)
            + " canvas and lie inside it");

    // Every raster is cropped to the same rectangle and the canvas size is set to match, all
    // inside one Crop history state.
    ChangeDocument(host, document, "Crop", [&rect](DocumentContent& cropped) {
        TransformRasters(
            cropped, [&rect](const Raster& raster, RasterRole) { return Cropped(raster, rect); });
        cropped.width = rect.Width();
        cropped.height = rect.Height();
    });
}

} // namespace platform
