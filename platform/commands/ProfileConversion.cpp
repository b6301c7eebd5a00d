// convertToProfile: converts the document's colours into the RGB working space (sRGB) with lcms2.
#include "CommandParameters.h"
#include "IccProfile.h"
#include "PITerms.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <lcms2.h>

#include <limits>
#include <memory>

namespace platform {
namespace {

constexpr const char* kWorkingSpaceDescription = "sRGB IEC61966-2.1";
constexpr double kGrayGamma = 2.2;

using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;
using Transform = std::unique_ptr<void, decltype(&cmsDeleteTransform)>;

Profile Checked(cmsHPROFILE profile, const char* what)
{
    if (profile == nullptr)
        throw CommandError(piMemFullErr, std::string("the ") + what + " profile could not be made");
    return Profile(profile, &cmsCloseProfile);
}

// The RGB working space: lcms2's sRGB under the description colour-management software shows.
Profile WorkingSpace()
{
    Profile profile = Checked(cmsCreate_sRGBProfile(), "sRGB");
    const std::unique_ptr<cmsMLU, decltype(&cmsMLUfree)> description(cmsMLUalloc(nullptr, 1), &cmsMLUfree);
    if (!description || !cmsMLUsetASCII(description.get(), "en", "US", kWorkingSpaceDescription)
        || !cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description.get()))
        throw CommandError(piMemFullErr, "the sRGB profile could not be described");
    return profile;
}

// The gray working space: D50 white and a gamma of 2.2.
Profile GrayWorkingSpace()
{
    const std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)> curve(
        cmsBuildGamma(nullptr, kGrayGamma), &cmsFreeToneCurve);
    if (!curve)
        throw CommandError(piMemFullErr, "the gray profile could not be made");
    return Checked(cmsCreateGrayProfile(cmsD50_xyY(), curve.get()), "gray");
}

std::vector<uint8_t> ProfileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size) || size == 0)
        throw CommandError(piMemFullErr, "the sRGB profile could not be written");
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        throw CommandError(piMemFullErr, "the sRGB profile could not be written");
    return bytes;
}

// The document's own profile, or the working space of its mode when it has none.
Profile SourceProfile(const Document& document)
{
    const DocumentContent& content = document.content;
    const bool gray = content.mode == ColorMode::Grayscale;
    if (content.iccProfile.empty())
        return gray ? GrayWorkingSpace() : WorkingSpace();
    const auto size = content.iccProfile.size();
    cmsHPROFILE embedded = size <= std::numeric_limits<cmsUInt32Number>::max()
        ? cmsOpenProfileFromMem(content.iccProfile.data(), static_cast<cmsUInt32Number>(size))
        : nullptr;
    if (embedded == nullptr)
        throw CommandError(piParamErr, "the colour profile of \"" + document.title + "\" cannot be read");
    Profile profile(embedded, &cmsCloseProfile);
    const cmsColorSpaceSignature expected = gray ? cmsSigGrayData : cmsSigRgbData;
    if (cmsGetColorSpace(profile.get()) != expected)
        throw CommandError(piParamErr,
            "the colour profile \"" + content.profileName + "\" of \"" + document.title + "\" is not for "
                + ColorModeName(content.mode) + " colours");
    return profile;
}

cmsUInt32Number IntentOf(uint32_t value)
{
    if (value == enumImage)
        return INTENT_PERCEPTUAL;
    if (value == enumGraphics)
        return INTENT_SATURATION;
    if (value == enumAbsColorimetric)
        return INTENT_ABSOLUTE_COLORIMETRIC;
    return INTENT_RELATIVE_COLORIMETRIC;
}

struct Conversion {
    cmsHPROFILE source;
    cmsHPROFILE destination;
    bool sourceGray;
    cmsUInt32Number intent;
    cmsUInt32Number flags;

    // The pixels in the destination's RGB, transparency copied, rounded to the depth's levels.
    Raster Convert(const Raster& pixels, bool hasAlpha, int depth) const
    {
        const cmsUInt32Number input = hasAlpha ? (sourceGray ? TYPE_GRAYA_FLT : TYPE_RGBA_FLT)
                                               : (sourceGray ? TYPE_GRAY_FLT : TYPE_RGB_FLT);
        const cmsUInt32Number output = hasAlpha ? TYPE_RGBA_FLT : TYPE_RGB_FLT;
        const Transform transform(cmsCreateTransform(source, input, destination, output, intent,
                                      flags | (hasAlpha ? cmsFLAGS_COPY_ALPHA : 0)),
            &cmsDeleteTransform);
        if (!transform)
            throw CommandError(piParamErr, "the colour profiles cannot be converted between");
        Raster result(pixels.width, pixels.height, hasAlpha ? 4 : 3);
        for (int y = 0; y < pixels.height; ++y)
            cmsDoTransform(
                transform.get(), pixels.Row(y), result.Row(y), static_cast<cmsUInt32Number>(pixels.width));
        Quantize(result, depth);
        return result;
    }
};

} // namespace

void ConvertToProfile(Host& host, const ActionDescriptor& parameters, PIDialogPlayOptions, ActionDescriptor&)
{
    Document& document = ReferencedDocument(host, TargetReference(parameters));
    const ClassValue& targetMode = Required<ClassValue>(parameters, keyTargetMode);
    Check(targetMode.classID == classRGBColorMode,
        "convertToProfile converts into the RGB working space: \"TMd \" must be the class RGBM, not \""
            + IdentifierText(targetMode.classID) + "\"");
    const uint32_t intent = EnumeratedValue(parameters, keyIntent, typeIntent,
        {enumImage, enumColorimetric, enumGraphics, enumAbsColorimetric}, enumColorimetric);
    // Dither is checked but not used: the float conversion rounds once, without dither.
    const CheckedParameters values(parameters, ParametersOf(StringIDToTypeID("convertToProfile")));
    RequireWorkableDocument(document, "Convert to Profile");

    const Profile source = SourceProfile(document);
    const Profile destination = WorkingSpace();
    const Conversion conversion {source.get(), destination.get(),
        document.content.mode == ColorMode::Grayscale, IntentOf(intent),
        values.Flag(keyMapBlack) ? cmsUInt32Number {cmsFLAGS_BLACKPOINTCOMPENSATION} : 0};
    std::vector<uint8_t> bytes = ProfileBytes(destination.get());
    const std::string name = ProfileDescription(bytes).value_or(kWorkingSpaceDescription);
    // An RGB document in the working space already (untagged, or embedding its very profile)
    // keeps its levels: converting would only add the float transform's rounding.
    const bool inWorkingSpace = document.content.mode == ColorMode::RGB
        && (document.content.iccProfile.empty() || document.content.iccProfile == bytes);

    ChangeDocument(host, document, "Convert to Profile", [&](DocumentContent& content) {
        if (!inWorkingSpace) {
            TransformRasters(content, [&](const Raster& raster, RasterRole role) {
                return role == RasterRole::Mask
                    ? raster
                    : conversion.Convert(raster, role == RasterRole::ColorsAndAlpha, content.depth);
            });
        }
        content.mode = ColorMode::RGB;
        content.iccProfile = std::move(bytes);
        content.profileName = name;
    });
}

} // namespace platform
