// The resize step: the pixel size a typed or given size makes, the sizes the host cannot
// make, and the Image Size command the step plays.
#include "PlatformFixture.h"
#include "Terminology.h"
#include "VireoResizeRequest.h"

#include <gtest/gtest.h>

namespace {

using platform::ActionDescriptor;
using platform::FourCharCode;

// A 4000 x 3000 pixel document at resolution, in points.
DocumentSize DocumentAt(double resolution)
{
    return {4000 * 72 / resolution, 3000 * 72 / resolution, resolution};
}

TEST(ResizeStepTest, APixelSizeGoesThroughPointsAndComesBackWhole)
{
    // Typed (or given) in pixels, a side becomes points at the resolution and pixels again:
    // the same number of pixels must come out, whatever the resolution.
    for (const double resolution : {72.0, 150.0, 240.0, 300.0, 360.0}) {
        const DocumentSize document = DocumentAt(resolution);
        for (const int pixels : {1, 333, 719, 720, 1000, 1199, 1200, 1440, 2999, 4000, 30000}) {
            SCOPED_TRACE(std::to_string(pixels) + " pixels at " + std::to_string(resolution) + " ppi");
            ResizeRequest wide {0, document.width, document.height, resolution};
            TypeWidth(wide, pixels * 72 / resolution, 1, document);
            const auto byWidth = GenerateResize(1, wide, document);
            if (pixels == 4000) {
                EXPECT_EQ(byWidth, nullptr) << "the document's own width changes nothing";
                continue;
            }
            ASSERT_NE(byWidth, nullptr);
            EXPECT_EQ(byWidth->widthPixels, pixels);

            ResizeRequest high {0, document.width, document.height, resolution};
            TypeHeight(high, pixels * 72 / resolution, 1, document);
            const auto byHeight = GenerateResize(1, high, document);
            ASSERT_NE(byHeight, nullptr);
            EXPECT_EQ(byHeight->heightPixels, pixels);
        }
    }
}

TEST(ResizeStepTest, SizesTheHostCannotMakeAreNamed)
{
    const struct {
        ResizeRequest request; // points and ppi
        const char* problem; // empty: the size can be made
    } cases[] = {
        {{1, 2400, 1800, 300}, ""}, // 10000 x 7500 pixels
        {{1, 7200, 5400, 300}, ""}, // 30000 x 22500: the largest side the host makes
        {{1, 7200.24, 100, 300}, "a width of 30001 pixels is outside 1 to 30000"},
        {{2, 100, 9600, 300}, "a height of 40000 pixels is outside 1 to 30000"},
        {{1, 0.1, 0.1, 300}, "a width of 0.416667 pixels is outside 1 to 30000"},
        {{3, 100, 100, 0.5}, "a resolution of 0.5 ppi is outside 1 to 30000"},
        {{3, 1, 1, 40000}, "a resolution of 40000 ppi is outside 1 to 30000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RequestProblem(c.request), c.problem);
}

class ResizeCommandTest : public PlatformFixture {
protected:
    // The parameters of the Image Size command the step plays on a 400 x 300 document.
    ActionDescriptor Played(const VireoResize& resize)
    {
        OpenDocument(400, 300, 100);
        ActionDescriptor played;
        host.AddCommand(FourCharCode("ImgS"),
            [&played](platform::Host&, const ActionDescriptor& parameters, PIDialogPlayOptions,
                ActionDescriptor&) { played = parameters; });
        EXPECT_EQ(resize.ResizeImage(), piNoErr);
        return played;
    }
};

TEST_F(ResizeCommandTest, TheStepSendsOnlyWhatItGives)
{
    VireoResize resolutionOnly;
    resolutionOnly.resolution = 240;
    const ActionDescriptor first = Played(resolutionOnly);
    EXPECT_EQ(first.entries.size(), 1u);
    ASSERT_NE(first.Get<platform::UnitFloat>(FourCharCode("Rslt")), nullptr);
    EXPECT_EQ(first.Get<platform::UnitFloat>(FourCharCode("Rslt"))->unit, FourCharCode("#Rsl"));
    EXPECT_EQ(first.Get<platform::UnitFloat>(FourCharCode("Rslt"))->value, 240);

    VireoResize pixels;
    pixels.widthPixels = 1200;
    pixels.resample = true;
    const ActionDescriptor second = Played(pixels);
    EXPECT_EQ(second.entries.size(), 3u);
    EXPECT_EQ(second.Get<platform::UnitFloat>(FourCharCode("Wdth"))->unit, FourCharCode("#Pxl"));
    EXPECT_EQ(second.Get<platform::UnitFloat>(FourCharCode("Wdth"))->value, 1200);
    EXPECT_EQ(*second.Get<bool>(FourCharCode("CnsP")), true);
    EXPECT_EQ(second.Get<platform::Enumerated>(FourCharCode("Intr"))->value, FourCharCode("Bcbc"));
    EXPECT_EQ(second.Get<platform::UnitFloat>(FourCharCode("Hght")), nullptr);

    // Pixels and points for one side: the points, put later, stand; without resampling
    // neither CnsP nor Intr is sent.
    VireoResize both;
    both.widthPixels = 1200;
    both.width = 576;
    const ActionDescriptor third = Played(both);
    EXPECT_EQ(third.entries.size(), 1u);
    EXPECT_EQ(third.Get<platform::UnitFloat>(FourCharCode("Wdth"))->unit, FourCharCode("#Rlt"));
    EXPECT_EQ(third.Get<platform::UnitFloat>(FourCharCode("Wdth"))->value, 576);
}

} // namespace
