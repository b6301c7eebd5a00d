// convertToProfile: converts the document's colours into the RGB working space (sRGB) with lcms2.
#include "CommandParameters.h"
#include "IccProfile.h"
#include "PITerms.h"
#include "ParallelRows.h"
#include "Properties.h"
#include "RasterEdits.h"
#include "SampleLevels.h"
#include "StructureCommands.h"
#include "StructureSupport.h"

#include <lcms2.h>

#include <algorithm>
#include <bit>
#include <cstdint>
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

// The conversions of the colours met so far, by their exact samples. A photograph repeats its
// colours (an 8-bit one has at most a few hundred thousand), and a colour always converts to
// the same levels, so each is converted once: the result is exactly that of converting every
// pixel. A new colour takes the place of an older one with the same hash.
class ConvertedColors {
public:
    explicit ConvertedColors(int colors)
        : colors(colors)
        , entries(kSize)
    {
    }

    // The converted levels of colour, or null when it is not known.
    const float* Find(const float* colour) const
    {
        const Entry& entry = entries[Slot(colour)];
        return entry.known && std::equal(colour, colour + colors, entry.colour) ? entry.converted : nullptr;
    }

    void Remember(const float* colour, const float* converted)
    {
        Entry& entry = entries[Slot(colour)];
        std::copy_n(colour, colors, entry.colour);
        std::copy_n(converted, 3, entry.converted);
        entry.known = true;
    }

private:
    static constexpr std::size_t kSize = std::size_t {1} << 16;

    struct Entry {
        float colour[3];
        float converted[3];
        bool known = false;
    };

    std::size_t Slot(const float* colour) const
    {
        uint64_t hash = 0;
        for (int c = 0; c < colors; ++c)
            hash = (hash ^ std::bit_cast<uint32_t>(colour[c])) * 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(hash >> 48) & (kSize - 1);
    }

    int colors;
    std::vector<Entry> entries;
};

struct Conversion {
    cmsHPROFILE source;
    cmsHPROFILE destination;
    bool sourceGray;
    cmsUInt32Number intent;
    cmsUInt32Number flags;

    // The pixels in the destination's RGB, transparency copied, rounded to the depth's levels.
    // Rows are converted on every core; each run of rows keeps its own converted colours.
    Raster Convert(const Raster& pixels, bool hasAlpha, int depth) const
    {
        // Colours only: the transparency is copied here. Without a cache, lcms2 may share the
        // transform between threads.
        const Transform transform(cmsCreateTransform(source, sourceGray ? TYPE_GRAY_FLT : TYPE_RGB_FLT,
                                      destination, TYPE_RGB_FLT, intent, flags | cmsFLAGS_NOCACHE),
            &cmsDeleteTransform);
        if (!transform)
            throw CommandError(piParamErr, "the colour profiles cannot be converted between");
        const int colors = sourceGray ? 1 : 3;
        Raster result = Raster::Uninitialised(pixels.width, pixels.height, hasAlpha ? 4 : 3);
        ParallelRows(pixels.height, [&](int begin, int end) {
            const SampleLevels levels(depth);
            ConvertedColors known(colors);
            std::vector<float> newColours;
            std::vector<float> newConverted;
            std::vector<int> newAt;
            for (int y = begin; y < end; ++y) {
                const float* in = pixels.Row(y);
                float* out = result.Row(y);
                newColours.clear();
                newAt.clear();
                for (int x = 0; x < pixels.width; ++x) {
                    const float* colour = in + static_cast<std::size_t>(x) * pixels.channels;
                    float* converted = out + static_cast<std::size_t>(x) * result.channels;
                    if (const float* found = known.Find(colour)) {
                        std::copy_n(found, 3, converted);
                    } else {
                        newColours.insert(newColours.end(), colour, colour + colors);
                        newAt.push_back(x);
                    }
                    if (hasAlpha)
                        converted[3] = levels.Quantize(colour[colors]);
                }
                newConverted.resize(newAt.size() * 3);
                cmsDoTransform(transform.get(), newColours.data(), newConverted.data(),
                    static_cast<cmsUInt32Number>(newAt.size()));
                levels.QuantizeRow(newConverted.data(), newConverted.size());
                for (std::size_t i = 0; i < newAt.size(); ++i) {
                    const float* converted = newConverted.data() + i * 3;
                    std::copy_n(converted, 3, out + static_cast<std::size_t>(newAt[i]) * result.channels);
                    known.Remember(newColours.data() + i * colors, converted);
                }
            }
        });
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
