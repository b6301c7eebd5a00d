// CnvM (mode and depth) and convertToProfile, with values worked out from their formulas.
#include "Fixtures.h"
#include "IccProfile.h"
#include "StructureTest.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Builds the CnvM parameters that name the target mode class under "T   ". The parameter takes a
// reference to a five-char array, so only four-character literals such as "Grys" or "RGBM" fit,
// plus the terminator.
ActionDescriptor ToMode(const char (&modeClass)[5])
{
    ActionDescriptor parameters;
    parameters.Put(C("T   "), ClassValue {C(modeClass)});
    return parameters;
}

// Builds the CnvM parameters for a depth change alone. The no-op test below adds the same "Dpth"
// key to a ToMode descriptor to ask for mode and depth together.
ActionDescriptor ToDepth(int32_t depth)
{
    ActionDescriptor parameters;
    parameters.Put(C("Dpth"), depth);
    return parameters;
}

// Targets the current document by an ordinal reference, not by name, and asks for RGB mode with
// the intent and the two flags that every convertToProfile test below plays.
ActionDescriptor ToWorkingSpace()
{
    ActionDescriptor parameters = On({Ordinal(C("Dcmn"), C("Trgt"))});
    parameters.Put(C("TMd "), ClassValue {C("RGBM")});
    parameters.Put(C("Inte"), Enumerated {C("Inte"), C("Clrm")});
    parameters.Put(C("MpBl"), true);
    parameters.Put(C("Dthr"), true);
    return parameters;
}

// The sRGB encoding of a linear value.
double SRGBEncoded(double linear)
{
    // Applies the piecewise sRGB curve: straight below 0.0031308, a 1/2.4 power above it. For
    // example, linear 0.5 gives 1.055 * 0.7492 - 0.055 = 0.7354, about level 187.5 of 255.
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// A wide-gamut RGB profile (Adobe RGB's primaries and gamma): many of its colours lie outside
// sRGB, so the conversion clips.
std::vector<uint8_t> WideGamutProfile()
{
    cmsCIExyY white;
    // The white point comes from a 6504 K colour temperature. One gamma-2.2 curve is shared by all
    // three channels.
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // The first save passes no buffer and only reports the size. The second save fills a buffer of
    // exactly that size.
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(gamma);
    return bytes;
}

// Add, Play and lastMessage all come from StructureTest. The fixture adds nothing of its own.
class ColorConversionTest : public StructureTest { };

TEST_F(ColorConversionTest, GrayIsTheLumaOfTheEncodedValues)
{
    // 0.299 R + 0.587 G + 0.114 B: 76.245, 149.685, 29.07, 140.75; transparency kept.
    Document document = EmptyDocument(4, 1, ColorMode::RGB);
    // Each of the four pixels is RGBA. The last one, (100, 150, 200) with alpha 7, gives 29.9 +
    // 88.05 + 22.8 = 140.75, which rounds to 141.
    document.content.layers.push_back(MakeLayer(
        "Layer 0", LevelPixels(4, 1, 4, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 100, 150, 200, 7})));
    document.content.profileName = "sRGB IEC61966-2.1";
    // Any profile bytes do here, because converting to gray must drop them and reset the name to
    // "None".
    document.content.iccProfile = {1, 2, 3};
    Document& added = Add(document);
    ASSERT_EQ(Play("CnvM", ToMode("Grys")), piNoErr) << lastMessage;
    const DocumentContent& content = added.content;
    EXPECT_EQ(content.mode, ColorMode::Grayscale);
    const std::vector<int> gray = {76, 150, 29, 141};
    const std::vector<int> alpha = {255, 128, 0, 7};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(LevelAt(content.layers[0].pixels, x, 0, 0), gray[x]) << x;
        EXPECT_EQ(LevelAt(content.layers[0].pixels, x, 0, 1), alpha[x]) << x;
    }
    EXPECT_EQ(content.profileName, "None") << "an RGB profile does not fit gray values";
    EXPECT_TRUE(content.iccProfile.empty());
    EXPECT_EQ(added.history.back().name, "Grayscale");

    // Going back to RGB copies each gray level into R, G and B alike. Alpha stays where it was,
    // now as channel 3 instead of channel 1.
    ASSERT_EQ(Play("CnvM", ToMode("RGBM")), piNoErr) << lastMessage;
    EXPECT_EQ(content.mode, ColorMode::RGB);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(LevelAt(content.layers[0].pixels, 3, 0, c), 141) << "R = G = B";
    EXPECT_EQ(LevelAt(content.layers[0].pixels, 3, 0, 3), 7);
    EXPECT_EQ(added.history.back().name, "RGB Color");
}

TEST_F(ColorConversionTest, DepthChangesKeepLevelsExactlyOrRoundToTheNearest)
{
    // Going from 8 to 16 bits maps level k to 257 k exactly, so 1 becomes 257 and 255 becomes
    // 65535. The way back divides by 257 and rounds to the nearest level.
    Document document = EmptyDocument(3, 1, ColorMode::Grayscale);
    document.content.layers.push_back(MakeLayer("Background", LevelPixels(3, 1, 1, {0, 1, 255}), true));
    Document& added = Add(document);
    ASSERT_EQ(Play("CnvM", ToDepth(16)), piNoErr) << lastMessage;
    EXPECT_EQ(added.content.depth, 16);
    EXPECT_EQ(LevelAt(added.content.layers[0].pixels, 1, 0, 0, 16), 257) << "k becomes 257 k";
    EXPECT_EQ(LevelAt(added.content.layers[0].pixels, 2, 0, 0, 16), 65535);
    EXPECT_EQ(added.history.back().name, "16 Bits/Channel");

    Document sixteen = EmptyDocument(4, 1, ColorMode::Grayscale, 16);
    // 300 / 257 = 1.17, 32767 / 257 = 127.498, 32768 / 257 = 127.502, 65535 / 257 = 255.
    sixteen.content.layers.push_back(
        MakeLayer("Background", LevelPixels(4, 1, 1, {300, 32767, 32768, 65535}, 16), true));
    Document& wide = Add(sixteen);
    ASSERT_EQ(Play("CnvM", ToDepth(8)), piNoErr) << lastMessage;
    const std::vector<int> expected = {1, 127, 128, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(LevelAt(wide.content.layers[0].pixels, x, 0, 0), expected[x]) << x;
    // Samples are stored as floats in 0..1. After the conversion to 8 bits, each one must be an
    // exact multiple of 1/255.
    const Raster& samples = *wide.content.layers[0].pixels;
    for (float sample : samples.samples)
        EXPECT_EQ(sample, std::round(sample * 255.0f) / 255.0f) << "on an 8-bit level";
}

// Asking for the mode and depth the document already has must record nothing. The history keeps
// the single entry it has after Add, and the document stays clean.
TEST_F(ColorConversionTest, ConvertingToTheCurrentModeAndDepthChangesNothing)
{
    Document document = EmptyDocument(1, 1, ColorMode::RGB);
    document.content.layers.push_back(MakeLayer("Background", FilledPixels(1, 1, 3, 5), true));
    Document& added = Add(document);
    ActionDescriptor both = ToMode("RGBM");
    both.Put(C("Dpth"), int32_t {8});
    ASSERT_EQ(Play("CnvM", both), piNoErr) << lastMessage;
    EXPECT_EQ(added.history.size(), 1u);
    EXPECT_FALSE(added.dirty);
}

// An untagged RGB document is in the working space already, as is one that embeds the working
// space's own profile: their levels stay exactly as they are.
TEST_F(ColorConversionTest, AnSRGBDocumentStaysTheSameInTheWorkingSpace)
{
    // This stays empty for the first two passes. The third pass embeds the profile written by the
    // 16-bit untagged pass, so the loop order matters.
    std::vector<uint8_t> workingSpace; // what the first conversion embeds
    for (const auto& [depth, tagged] : {std::pair {8, false}, std::pair {16, false}, std::pair {16, true}}) {
        const int top = depth == 16 ? 65535 : 255;
        std::vector<int> samples;
        for (int i = 0; i < 3 * 64; ++i)
            samples.push_back((i * 7919) % (top + 1));
        Document document = EmptyDocument(8, 8, ColorMode::RGB, depth);
        document.content.layers.push_back(
            MakeLayer("Background", LevelPixels(8, 8, 3, samples, depth), true));
        if (tagged)
            document.content.iccProfile = workingSpace;
        Document& added = Add(document);
        ASSERT_EQ(Play(StringIDToTypeID("convertToProfile"), ToWorkingSpace()), piNoErr) << lastMessage;
        const DocumentContent& content = added.content;
        EXPECT_EQ(content.profileName, "sRGB IEC61966-2.1");
        EXPECT_EQ(ProfileDescription(content.iccProfile).value_or(""), "sRGB IEC61966-2.1");
        int largest = 0;
        for (int i = 0; i < 3 * 64; ++i) {
            // Sample i belongs to pixel i / 3, at x = (i / 3) % 8 and y = i / 24, channel i % 3.
            // For example, i = 30 is channel 0 of pixel 10, at (2, 1).
            const int level = LevelAt(content.layers[0].pixels, (i / 3) % 8, i / 24, i % 3, depth);
            largest = std::max(largest, std::abs(level - samples[i]));
        }
        EXPECT_EQ(largest, 0) << depth << " bits, " << (tagged ? "tagged" : "untagged");
        EXPECT_EQ(added.history.back().name, "Convert to Profile");
        workingSpace = content.iccProfile;
    }
}

// Level 128 has luminance (128/255)^2.2 = 0.2195, which sRGB encodes as 0.5059, about level 129.
// Hence the tolerance of one level.
TEST_F(ColorConversionTest, GrayGoesThroughGamma22IntoSRGB)
{
    // Untagged gray is gray gamma 2.2: level k has luminance (k / 255)^2.2, which sRGB encodes.
    const std::vector<int> levels = {0, 64, 128, 200, 255};
    Document document = EmptyDocument(5, 1, ColorMode::Grayscale);
    document.content.layers.push_back(MakeLayer("Background", LevelPixels(5, 1, 1, levels), true));
    Document& added = Add(document);
    ASSERT_EQ(Play(StringIDToTypeID("convertToProfile"), ToWorkingSpace()), piNoErr) << lastMessage;
    ASSERT_EQ(added.content.mode, ColorMode::RGB);
    for (int x = 0; x < 5; ++x) {
        const double expected = 255.0 * SRGBEncoded(std::pow(levels[x] / 255.0, 2.2));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(LevelAt(added.content.layers[0].pixels, x, 0, c), expected, 1.0)
                << x << " channel " << c;
    }
}

// Colours repeat in a picture, and each is converted once; every pixel must still come out as
// lcms2 converts it on its own (relative colorimetric with black point compensation), rounded
// to the nearest level, and its transparency as it was. The picture holds every green and
// blue under one red, each colour twice, in rows next to each other.
TEST_F(ColorConversionTest, EveryPixelComesOutAsTheLibraryConvertsItOnItsOwn)
{
    const int width = 256;
    const int height = 512;
    for (const int depth : {8, 16}) {
        const int top = depth == 16 ? 65535 : 255;
        // step is 257 at 16 bits and 1 at 8 bits, so both depths hold the same grid of 8-bit
        // levels.
        const int step = top / 255;
        std::vector<int> levels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                levels.insert(levels.end(), {200 * step, x * step, y / 2 * step, (x * 5 + y) % (top + 1)});
        }
        Document document = EmptyDocument(width, height, ColorMode::RGB, depth);
        document.content.layers.push_back(MakeLayer("Layer 0", LevelPixels(width, height, 4, levels, depth)));
        document.content.iccProfile = WideGamutProfile();
        Document& added = Add(document);
        ASSERT_EQ(Play(StringIDToTypeID("convertToProfile"), ToWorkingSpace()), piNoErr) << lastMessage;

        // The reference result comes from lcms2 itself: it converts each pixel alone as floats,
        // from the wide-gamut profile to lcms2's built-in sRGB.
        cmsHPROFILE source = cmsOpenProfileFromMem(document.content.iccProfile.data(),
            static_cast<cmsUInt32Number>(document.content.iccProfile.size()));
        cmsHPROFILE sRGB = cmsCreate_sRGBProfile();
        cmsHTRANSFORM transform = cmsCreateTransform(source, TYPE_RGB_FLT, sRGB, TYPE_RGB_FLT,
            INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
        std::size_t wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int* given = &levels[(static_cast<std::size_t>(y) * width + x) * 4];
                const float colour[3] = {
                    float(given[0]) / float(top), float(given[1]) / float(top), float(given[2]) / float(top)};
                float converted[3];
                cmsDoTransform(transform, colour, converted, 1);
                for (int c = 0; c < 3; ++c) {
                    // Results outside the sRGB gamut come back below 0 or above 1. They are
                    // clamped before scaling to top and rounding to the nearest level.
                    const int expected
                        = static_cast<int>(std::lround(std::clamp(double(converted[c]), 0.0, 1.0) * top));
                    wrong += LevelAt(added.content.layers[0].pixels, x, y, c, depth) != expected;
                }
                // A pixel's alpha must match its input exactly. wrong counts every mismatching
                // sample over both depths' channels and alpha alike.
                wrong += LevelAt(added.content.layers[0].pixels, x, y, 3, depth) != given[3];
            }
        }
        // The transform is deleted before the two profiles it was built from are closed.
        cmsDeleteTransform(transform);
        cmsCloseProfile(sRGB);
        cmsCloseProfile(source);
        EXPECT_EQ(wrong, 0u) << depth << " bits";
    }
}

TEST_F(ColorConversionTest, AnEmbeddedProfileIsTheSource)
{
    Document document = EmptyDocument(2, 1, ColorMode::Grayscale);
    // Two gray-plus-alpha pixels: (128, 255) and (255, 9). The checks below read channel 1 of the
    // first pixel and channel 3 of the second, both after the conversion to RGB.
    document.content.layers.push_back(MakeLayer("Layer 0", LevelPixels(2, 1, 2, {128, 255, 128, 9})));
    document.content.iccProfile = fixtures::MakeProfile(true, "Dot Gain Test");
    document.content.profileName = "Dot Gain Test";
    Document& added = Add(document);
    ASSERT_EQ(Play(StringIDToTypeID("convertToProfile"), ToWorkingSpace()), piNoErr) << lastMessage;
    const double expected
        = 255.0 * SRGBEncoded(std::pow(128 / 255.0, 2.2)); // the fixture's gray is gamma 2.2
    EXPECT_NEAR(LevelAt(added.content.layers[0].pixels, 0, 0, 1), expected, 1.0);
    EXPECT_EQ(LevelAt(added.content.layers[0].pixels, 1, 0, 3), 9) << "transparency is copied";

    // An RGB profile on a grayscale document must make the conversion fail with piParamErr and a
    // message naming the mode. The history is left at its single entry.
    Document mismatched = EmptyDocument(1, 1, ColorMode::Grayscale);
    mismatched.content.layers.push_back(MakeLayer("Background", FilledPixels(1, 1, 1, 3), true));
    mismatched.content.iccProfile = fixtures::MakeProfile(false, "An RGB Profile");
    Document& wrong = Add(mismatched);
    EXPECT_EQ(Play(StringIDToTypeID("convertToProfile"), ToWorkingSpace()), piParamErr);
    EXPECT_NE(lastMessage.find("not for Grayscale"), std::string::npos) << lastMessage;
    EXPECT_EQ(wrong.history.size(), 1u);
}

} // namespace
} // namespace platform
