// Curve points of the histogram curves plug-in: their texts, literal or named.
#include "CurvePoints.h"
#include "AuxiliaryPlugins.h"

namespace {

using namespace aux_test;

// A dictionary of named points: Dark stands for 12 on red and Odd for -1 on channel 0. Red stands
// for 77 on blue, so the name shadows the literal channel Red.
HCData WithDictionary()
{
    HCData data;
    data.AddNameValue("Dark", 12);
    data.AddNameChannel("Dark", C("Rd  "));
    data.AddNameValue("Odd", -1);
    data.AddNameChannel("Odd", 0);
    data.AddNameValue("Red", 77); // a name shadows the literal
    data.AddNameChannel("Red", C("Bl  "));
    return data;
}

TEST(CurvePointsTest, PointsReadAsLiteralsOrDictionaryNames)
{
    struct Case {
        const char* text;
        bool valid;
        CurveData point;
    };
    // Each text is channel, input and output; a field is a channel name, a number from 0 to 255,
    // or a dictionary name. Spaces around numbers and text after the third field are accepted.
    // Lowercase names, empty fields, numbers outside 0 to 255 and unknown names fail. "Odd,5,Odd"
    // shows that a dictionary value such as -1 is taken without the range check that rejects a
    // literal -1.
    const Case cases[] = {
        {"Green,64,32", true, {"", "", "", C("Grn "), 64, 32}},
        {"Blue,0,255", true, {"", "", "", C("Bl  "), 0, 255}},
        {"Dark,Dark,0", true, {"Dark", "Dark", "", C("Rd  "), 12, 0}},
        {"Odd,5,Odd", true, {"Odd", "", "Odd", 0, 5, -1}},
        {"Red,10,20", true, {"Red", "", "", C("Bl  "), 10, 20}},
        {"Green, 64 ,  32", true, {"", "", "", C("Grn "), 64, 32}},
        {"Green,64,32 and more", true, {"", "", "", C("Grn "), 64, 32}},
        {"Green,300,0", false, {}},
        {"Green,-1,0", false, {}},
        {"Green,1,256", false, {}},
        {"Purple,1,2", false, {}},
        {"green,1,2", false, {}},
        {"Green,,5", false, {}},
        {",1,2", false, {}},
        {"Green,5", false, {}},
        {"Green,5,", false, {}},
        {"Green,5x,6", false, {}},
        {"Green,Light,6", false, {}},
    };
    for (const Case& c : cases) {
        // A fresh dictionary for each case, so a failed parse can be checked to have added no
        // point.
        HCData data = WithDictionary();
        ASSERT_EQ(ParsePoint(c.text, &data), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_TRUE(data.points.empty());
            continue;
        }
        ASSERT_EQ(data.points.size(), 1u);
        const CurveData& point = data.points.front();
        EXPECT_EQ(point.channelName, c.point.channelName) << c.text;
        EXPECT_EQ(point.inputName, c.point.inputName) << c.text;
        EXPECT_EQ(point.outputName, c.point.outputName) << c.text;
        EXPECT_EQ(point.channel, c.point.channel) << c.text;
        EXPECT_EQ(point.input, c.point.input) << c.text;
        EXPECT_EQ(point.output, c.point.output) << c.text;
    }
}

TEST(CurvePointsTest, PointsAreRecordedAsTheyWereWritten)
{
    // Formatting prefers a recorded name over its number, so a point reads back as it was written:
    // output 250 named Top prints as Top.
    const std::pair<CurveData, const char*> cases[] = {
        {{"", "", "", C("Rd  "), 64, 32}, "Red,64,32"},
        {{"Dark", "Dark", "", C("Rd  "), 12, 0}, "Dark,Dark,0"},
        {{"", "", "Top", C("Bl  "), 0, 250}, "Blue,0,Top"},
        {{"", "", "", 0, 1, 2}, ",1,2"},
    };
    for (const auto& [point, text] : cases)
        EXPECT_EQ(FormatPoint(point), text);
}

class CurveParametersTest : public AuxiliaryPluginsTest { };

TEST_F(CurveParametersTest, ABadPointEndsTheReadingAndKeepsThePointsBeforeIt)
{
    // The second point's input of 300 is out of range, so reading stops there with
    // piKeyNotFoundErr.
    platform::ActionDescriptor parameters = WithTexts(C("HCMp"), {"Red,64,32", "Red,300,0", "Green,1,2"});
    parameters.Put(C("HCSh"), true);
    HCData data;
    EXPECT_EQ(ReadScriptParameters(platform::ToHandle(&parameters), &data), piKeyNotFoundErr);
    ASSERT_EQ(data.points.size(), 1u);
    EXPECT_EQ(data.points.front().input, 64);
    // The HCSh flag follows the points, so it is left at its default.
    EXPECT_FALSE(data.showDialog) << "the flag after the points is not read";

    parameters = WithTexts(C("HCMp"), {"Red,64,32", "Green,1,2"});
    parameters.Put(C("HCSh"), true);
    HCData complete;
    EXPECT_EQ(ReadScriptParameters(platform::ToHandle(&parameters), &complete), piNoErr);
    EXPECT_EQ(complete.points.size(), 2u);
    EXPECT_TRUE(complete.showDialog);

    HCData none;
    // A null descriptor is no error and leaves the data at its defaults.
    EXPECT_EQ(ReadScriptParameters(nullptr, &none), piNoErr);
    EXPECT_TRUE(none.points.empty());
    EXPECT_FALSE(none.showDialog);
}

TEST_F(CurveParametersTest, TheRecordedFormListsThePointsAndTheDialogFlag)
{
    HCData data = WithDictionary();
    ASSERT_TRUE(ParsePoint("Dark,Dark,0", &data));
    ASSERT_TRUE(ParsePoint("Green,64,32", &data));
    data.showDialog = true;
    // WriteScriptParameters writes each point's text as it was written, dictionary names included,
    // in the order the points were added.
    PIUDescriptor recorded = WriteScriptParameters(&data);
    const platform::ActionDescriptor& d = *platform::FromHandle(recorded.get());
    EXPECT_EQ(TextsOf(d, C("HCMp")), (std::vector<std::string> {"Dark,Dark,0", "Green,64,32"}));
    EXPECT_TRUE(*d.Get<bool>(C("HCSh")));
}

} // namespace
