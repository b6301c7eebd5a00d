// CnvM: converts between RGB and Grayscale and between 8 and 16 bits per channel.
//
// RGB becomes gray by the luma of the encoded values, 0.299 R + 0.587 G + 0.114 B, as most
// editors' grayscale conversion does; gray becomes RGB with R = G = B. Sample values are not
// colour-managed here (convertToProfile is), so the document's colour profile no longer fits
// and is dropped when the mode changes.
#include "PITerms.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <optional>

namespace platform {
namespace {

std::string StateName(ColorMode from, ColorMode to, int depth)
{
    if (from != to)
        return to == ColorMode::Grayscale ? "Grayscale" : "RGB Color";
    return std::to_string(depth) + " Bits/Channel";
}

Raster Converted(const Raster& raster, RasterRole role, ColorMode from, ColorMode to, int depth)
{
    const bool colors = role != RasterRole::Mask;
    const bool hasAlpha = role == RasterRole::ColorsAndAlpha;
    Raster result = !colors || from == to ? raster
        : to == ColorMode::Grayscale      ? RGBToGray(raster, hasAlpha)
                                          : GrayToRGB(raster, hasAlpha);
    Quantize(result, depth);
    return result;
}

} // namespace

void ConvertMode(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    const ClassValue* toClass = OptionalTyped<ClassValue>(parameters, keyTo);
    const int32_t* toDepth = OptionalTyped<int32_t>(parameters, keyDepth);
    Check(toClass != nullptr || toDepth != nullptr,
        "CnvM needs \"T   \" (the class Grys or RGBM) or \"Dpth\" (8 or 16)");
    std::optional<ColorMode> mode;
    if (toClass != nullptr) {
        if (toClass->classID == classGrayscale)
            mode = ColorMode::Grayscale;
        else if (toClass->classID == classRGBColorMode)
            mode = ColorMode::RGB;
        else
            throw CommandError(piParamErr,
                "CnvM converts to Grayscale (Grys) or RGB (RGBM), not \"" + IdentifierText(toClass->classID)
                    + "\"");
    }
    Check(toDepth == nullptr || *toDepth == 8 || *toDepth == 16,
        "the parameter \"Dpth\" must be 8 or 16, not " + std::to_string(toDepth != nullptr ? *toDepth : 0));
    RequireWorkableDocument(document, "Convert Mode");

    const ColorMode from = document.content.mode;
    const ColorMode to = mode.value_or(from);
    const int depth = toDepth != nullptr ? *toDepth : document.content.depth;
    if (to == from && depth == document.content.depth)
        return; // already so: nothing to convert
    ChangeDocument(host, document, StateName(from, to, depth), [&](DocumentContent& content) {
        TransformRasters(content,
            [&](const Raster& raster, RasterRole role) { return Converted(raster, role, from, to, depth); });
        if (to != from) {
            content.iccProfile.clear();
            content.profileName = "None";
        }
        content.mode = to;
        content.depth = depth;
    });
}

} // namespace platform
