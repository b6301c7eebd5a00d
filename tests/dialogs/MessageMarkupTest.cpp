// The tags of effect messages and the lengths of the ruler's units (no display needed).
#include "dialog/MessageMarkup.h"
#include "dialog/RulerUnits.h"

#include <gtest/gtest.h>

namespace {

// 720 x 360 points at 100 pixels per inch: 1000 x 500 pixels, 10 x 5 inches.
const DocumentSize kDocument {720, 360, 100};

TEST(MessageMarkupTest, SizeFollowsTheRulerUnits)
{
    struct Case {
        int units;
        const char* size;
    };
    // 720 points / 72 = 10 in., x 2.54 = 25.40 cm., / 12 = 60 picas; Percent shows inches, and an
    // unknown unit expands the tag to nothing while the brackets stay.
    const Case cases[] = {
        {kRulerPixels, "1000 pixels x 500 pixels"},
        {kRulerInches, "10.00 in. x 5.00 in."},
        {kRulerPercent, "10.00 in. x 5.00 in."},
        {kRulerCentimetres, "25.40 cm. x 12.70 cm."},
        {kRulerMillimetres, "254.00 mm. x 127.00 mm."},
        {kRulerPoints, "720.00 points x 360.00 points"},
        {kRulerPicas, "60.00 picas x 30.00 picas"},
        {kRulerUnknown, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandMessageTags("[<Size>]", kDocument, c.units), wxString("[") + c.size + "]") << c.units;
}

TEST(MessageMarkupTest, EveryTagIsReplacedWhereverItStands)
{
    // Each occurrence of a tag is replaced, and Return becomes a newline.
    EXPECT_EQ(
        ExpandMessageTags("<PixelSize> at <Resolution><Return>again <Resolution>", kDocument, kRulerInches),
        "1000 x 500 pixels at 100.00 ppi\nagain 100.00 ppi");
    EXPECT_EQ(ExpandMessageTags("<Return><Return>", kDocument, kRulerInches), "\n\n");
    // Text without known tags passes through unchanged, markup-like tags and ampersands included.
    EXPECT_EQ(ExpandMessageTags("No tags, <b>bold</b> & more", kDocument, kRulerInches),
        "No tags, <b>bold</b> & more");
}

TEST(RulerUnitsTest, LengthsGoBothWays)
{
    struct Case {
        int units;
        double shown; // 144 points at 300 pixels per inch
    };
    // 144 points is 2 inches, which at 300 pixels per inch is 600 pixels, 5.08 cm, 50.8 mm and 12
    // picas; here Percent and Unknown both read as inches.
    const Case cases[] = {
        {kRulerPixels, 600},
        {kRulerInches, 2},
        {kRulerPercent, 2},
        {kRulerUnknown, 2},
        {kRulerCentimetres, 2 * 2.54},
        {kRulerMillimetres, 2 * 25.4},
        {kRulerPoints, 144},
        {kRulerPicas, 12},
    };
    for (const Case& c : cases) {
        // Each conversion must be undone exactly by its inverse, and both give a value for every
        // listed unit.
        EXPECT_DOUBLE_EQ(*PointsToRulerUnits(144, c.units, 300), c.shown) << c.units;
        EXPECT_DOUBLE_EQ(*RulerUnitsToPoints(c.shown, c.units, 300), 144) << c.units;
    }
    // Unit codes 8 and -1 give no value, unlike kRulerUnknown.
    EXPECT_FALSE(PointsToRulerUnits(144, 8, 300));
    EXPECT_FALSE(RulerUnitsToPoints(144, -1, 300));
}

} // namespace
