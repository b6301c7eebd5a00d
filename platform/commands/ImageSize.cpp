// ImgS (Image Size): a new resolution and, with resampling, a new pixel size.
#include "CommandParameters.h"
#include "PITerms.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "Resample.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <cmath>
#include <new>
#include <optional>

namespace platform {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr int kMostPixels = 30000; // on a side

// A side as the descriptor gives it.
struct SideSize {
    uint32_t key;
    uint32_t unit;
    double value;
    int pixels; // the side's current size

    // Resampling: the side in pixels at the new resolution, unrounded. A percentage is one of
    // the current pixels.
    double PixelsAt(double resolution) const
    {
        if (unit == unitPixels)
            return value;
        if (unit == unitDistance)
            return value / kPointsPerInch * resolution;
        return pixels * value / 100.0;
    }

    // Keeping the pixels: the side in pixels when printed at the new resolution, unrounded. A
    // size in points or percent (of the size printed at the current resolution) sets the
    // printed size; a size in pixels stands as it is.
    double PrintedPixels(double resolution, double newResolution) const
    {
        if (unit == unitDistance)
            return value / kPointsPerInch * newResolution;
        if (unit == unitPercent)
            return pixels / resolution * value / 100.0 * newResolution;
        return value;
    }
};

std::optional<SideSize> GivenSide(const CheckedParameters& parameters, uint32_t key, int pixels)
{
    if (!parameters.Has(key))
        return std::nullopt;
    const double value = parameters.Number(key);
    Check(value > 0, "the parameter \"" + IdentifierText(key) + "\" must be above 0");
    return SideSize {key, parameters.Unit(key), value, pixels};
}

// A resolution the document would get, within the range a given one must lie in.
void CheckResolution(double resolution)
{
    const Parameter& given = DeclaredParameter(ParametersOf(eventImageSize), keyResolution);
    Check(std::isfinite(resolution) && resolution >= given.minimum && resolution <= given.maximum,
        "the resolution would be " + NumberText(resolution) + " pixels per inch; it must lie between "
            + NumberText(given.minimum) + " and " + NumberText(given.maximum));
}

int PixelSize(double pixels, const char* side)
{
    Check(std::isfinite(pixels) && pixels >= 0.5 && pixels < kMostPixels + 0.5,
        std::string("the ") + side + " would be " + NumberText(pixels) + " pixels; it must lie between 1 and "
            + std::to_string(kMostPixels));
    return static_cast<int>(std::lround(pixels));
}

struct NewSize {
    int width;
    int height;
    double resolution;
};

// Resampling: the resolution is the given one or stays; each side is the given one, or follows
// the other in proportion when proportions are constrained, or else keeps its size in inches.
NewSize ResampledSize(const DocumentContent& content, const std::optional<SideSize>& width,
    const std::optional<SideSize>& height, std::optional<double> resolution, bool constrain)
{
    const double newResolution = resolution.value_or(content.resolution);
    const double keepInches = newResolution / content.resolution;
    double newWidth = width ? width->PixelsAt(newResolution) : content.width * keepInches;
    double newHeight = height ? height->PixelsAt(newResolution) : content.height * keepInches;
    if (constrain && width && !height)
        newHeight = content.height * newWidth / content.width;
    if (constrain && height && !width)
        newWidth = content.width * newHeight / content.height;
    return {PixelSize(newWidth, "width"), PixelSize(newHeight, "height"), newResolution};
}

// Without resampling the pixels stay: the resolution is the given one, or the one at which
// the first side given in points or percent keeps its pixels. Every size given must hold at it.
NewSize KeptPixelsSize(const DocumentContent& content, const std::optional<SideSize>& width,
    const std::optional<SideSize>& height, std::optional<double> resolution)
{
    for (const auto& side : {width, height}) {
        if (!resolution && side && side->unit != unitPixels)
            resolution = side->pixels / side->PrintedPixels(content.resolution, 1.0);
    }
    const double newResolution = resolution.value_or(content.resolution);
    CheckResolution(newResolution);
    for (const auto& side : {width, height}) {
        if (!side)
            continue;
        const double pixels = side->PrintedPixels(content.resolution, newResolution);
        Check(std::isfinite(pixels) && std::lround(pixels) == side->pixels,
            "without resampling the pixels stay " + std::to_string(content.width) + " x "
                + std::to_string(content.height) + ": \"" + IdentifierText(side->key) + "\" "
                + NumberText(side->value) + " " + IdentifierText(side->unit) + " at "
                + NumberText(newResolution) + " pixels per inch would make " + NumberText(pixels)
                + " pixels; add \"Intr\" to resample");
    }
    return {content.width, content.height, newResolution};
}

Interpolation InterpolationOf(uint32_t value)
{
    if (value == enumNearestNeighbor)
        return Interpolation::Nearest;
    if (value == enumBilinear)
        return Interpolation::Bilinear;
    return Interpolation::Bicubic;
}

} // namespace

void ResizeImage(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    const DocumentContent& content = document.content;
    const CheckedParameters values(parameters, ParametersOf(eventImageSize));
    const std::optional<SideSize> width = GivenSide(values, keyWidth, content.width);
    const std::optional<SideSize> height = GivenSide(values, keyHeight, content.height);
    std::optional<double> resolution;
    if (values.Has(keyResolution))
        resolution = values.Number(keyResolution);
    const bool resample = parameters.Has(keyInterpolation);
    const uint32_t interpolation = resample ? EnumeratedValue(parameters, keyInterpolation, typeInterpolation,
                                       {enumBicubic, enumBilinear, enumNearestNeighbor})
                                            : 0;
    Check(width || height || resolution, "Image Size needs \"Wdth\", \"Hght\" or \"Rslt\"");
    RequireWorkableDocument(document, "Image Size");

    const NewSize size = resample
        ? ResampledSize(content, width, height, resolution, values.Flag(keyConstrainProportions))
        : KeptPixelsSize(content, width, height, resolution);
    try {
        ChangeDocument(host, document, "Image Size", [&](DocumentContent& resized) {
            if (size.width != resized.width || size.height != resized.height) {
                TransformRasters(resized, [&](const Raster& raster, RasterRole role) {
                    Raster result = Resampled(raster, size.width, size.height, InterpolationOf(interpolation),
                        role == RasterRole::ColorsAndAlpha);
                    Quantize(result, resized.depth);
                    return result;
                });
            }
            resized.width = size.width;
            resized.height = size.height;
            resized.resolution = size.resolution;
        });
    } catch (const CommandError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw CommandError(piMemFullErr,
            "there is not enough memory to resample to " + std::to_string(size.width) + " x "
                + std::to_string(size.height) + " pixels");
    } catch (const std::runtime_error& error) {
        throw CommandError(piParamErr, error.what());
    }
}

} // namespace platform
