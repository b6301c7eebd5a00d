/*
 * Checks a requested size against the host's limits, turns it into a VireoResize according to an
 * effect's resize type, mirrors how typed values update the size fields, and predicts a document's
 * size after a resize. Requests are held in points and pixels per inch, and pixels are derived as
 * points × resolution / 72. GenerateResize returns null for type 0, for unknown types and for
 * requests that change nothing, so the caller can leave the resize step out.
 */
#include "VireoResizeRequest.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Number(double value)
{
    char text[32];
    // Six significant digits keep messages short, and 32 bytes holds any %.6g rendering of a
    // double.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

} // namespace

std::string RequestProblem(const ResizeRequest& request)
{
    // The comparison is written negated so that a NaN resolution also fails.
    if (!(request.newResolution >= 1 && request.newResolution <= kHighestResolution))
        return "a resolution of " + Number(request.newResolution) + " ppi is outside 1 to "
            + Number(kHighestResolution);
    for (const auto& [points, side] :
        {std::pair {request.newWidth, "width"}, std::pair {request.newHeight, "height"}}) {
        // For example, 576 points at 300 ppi gives 2400 pixels; the range 0.5 to just under
        // 30000.5 is exactly what rounds to 1 through 30000.
        const double pixels = points * request.newResolution / 72;
        if (!(std::isfinite(pixels) && pixels >= 0.5 && pixels < kLargestSide + 0.5))
            return std::string("a ") + side + " of " + Number(pixels) + " pixels is outside 1 to "
                + std::to_string(kLargestSide);
    }
    return {};
}

std::unique_ptr<VireoResize> GenerateResize(
    int resampleType, const ResizeRequest& request, const DocumentSize& document)
{
    auto resize = std::make_unique<VireoResize>();
    // A lastEdited of 2 means height; for types 1 and 3 every other value is handled as width.
    const bool heightLast = request.lastEdited == 2;
    switch (resampleType) {
    // Type 1 gives only the last-edited side, rounded to pixels, with resampling; the host's
    // constrained proportions derive the other side. The unchanged check compares points only.
    case 1:
        if (heightLast) {
            if (request.newHeight == document.height)
                return nullptr;
            resize->heightPixels
                = static_cast<int32_t>(std::lround(request.newHeight * request.newResolution / 72));
        } else {
            if (request.newWidth == document.width)
                return nullptr;
            resize->widthPixels
                = static_cast<int32_t>(std::lround(request.newWidth * request.newResolution / 72));
        }
        resize->resample = true;
        return resize;
    // Type 2 gives exactly one field, because without resampling the other two follow from it; 1
    // is width, 2 is height and anything else is resolution.
    case 2:
        if (request.lastEdited == 1) {
            if (request.newWidth == document.width)
                return nullptr;
            resize->width = request.newWidth;
        } else if (heightLast) {
            if (request.newHeight == document.height)
                return nullptr;
            resize->height = request.newHeight;
        } else {
            if (request.newResolution == document.resolution)
                return nullptr;
            resize->resolution = request.newResolution;
        }
        return resize;
    // Type 3 always gives one point side and the resolution; it resamples only when the pixel
    // count changes. For example, 576 pt at 300 ppi and 288 pt at 600 ppi have equal products, so
    // no resampling happens.
    case 3:
        if (heightLast) {
            if (request.newHeight == document.height && request.newResolution == document.resolution)
                return nullptr;
            resize->height = request.newHeight;
            resize->resample
                = request.newHeight * request.newResolution != document.height * document.resolution;
        } else {
            if (request.newWidth == document.width && request.newResolution == document.resolution)
                return nullptr;
            resize->width = request.newWidth;
            resize->resample
                = request.newWidth * request.newResolution != document.width * document.resolution;
        }
        resize->resolution = request.newResolution;
        return resize;
    default: return nullptr;
    }
}

void TypeWidth(ResizeRequest& request, double points, int resampleType, const DocumentSize& document)
{
    request.lastEdited = 1;
    request.newWidth = points;
    // The other side keeps the document's proportions: typing 300 for a 600 × 400 pt document
    // gives a height of 200.
    request.newHeight = points * document.height / document.width;
    // Type 2 keeps the pixel count, so resolution varies inversely with width: typing 300 pt for a
    // 600 pt document at 72 ppi gives 144 ppi.
    if (resampleType == 2)
        request.newResolution = document.resolution * document.width / points;
}

void TypeHeight(ResizeRequest& request, double points, int resampleType, const DocumentSize& document)
{
    request.lastEdited = 2;
    request.newHeight = points;
    request.newWidth = points * document.width / document.height;
    // This uses the width just derived, so the resolution matches what TypeWidth would produce.
    if (resampleType == 2)
        request.newResolution = document.resolution * document.width / request.newWidth;
}

void TypeResolution(ResizeRequest& request, double resolution, int resampleType, const DocumentSize& document)
{
    request.lastEdited = 3;
    request.newResolution = resolution;
    // For any other type only the resolution changes, and the sizes in points stay as they are.
    if (resampleType == 2) {
        request.newWidth = document.width * document.resolution / resolution;
        request.newHeight = document.height * document.resolution / resolution;
    }
}

void ApplyResize(const VireoResize& resize, DocumentSize& size)
{
    // Resolution is applied first, so that pixel sides below convert at the new resolution: 2400
    // pixels at 300 ppi becomes 576 points.
    if (resize.resolution != 0)
        size.resolution = resize.resolution;
    if (resize.width != 0)
        size.width = resize.width;
    if (resize.height != 0)
        size.height = resize.height;
    if (resize.widthPixels != 0)
        size.width = resize.widthPixels / size.resolution * 72;
    if (resize.heightPixels != 0)
        size.height = resize.heightPixels / size.resolution * 72;
}
