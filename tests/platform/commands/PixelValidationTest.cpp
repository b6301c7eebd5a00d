// Bad parameters and documents the pixel commands cannot work on: each fails with a clear
// message and leaves the document exactly as it was.
#include "PixelTestSupport.h"

namespace platform {
namespace {

struct BadCase {
    const char* event;
    ActionDescriptor parameters;
    PIErr error;
    const char* says; // a piece of the message
};

ActionDescriptor With(std::initializer_list<std::pair<uint32_t, ActionValue>> entries)
{
    ActionDescriptor descriptor;
    for (const auto& [key, value] : entries)
        descriptor.Put(key, value);
    return descriptor;
}

ActionValue Points(std::initializer_list<std::pair<double, double>> points)
{
    std::vector<ActionValue> list;
    for (const auto& [input, output] : points)
        list.push_back(Object(C("Pnt "), With({{C("Hrzn"), input}, {C("Vrtc"), output}})));
    return List(list);
}

ActionValue Entries(uint32_t classID, std::initializer_list<ActionDescriptor> entries)
{
    std::vector<ActionValue> list;
    for (const ActionDescriptor& entry : entries)
        list.push_back(Object(classID, entry));
    return List(list);
}

ActionDescriptor CurveOf(uint32_t channel, ActionValue points)
{
    return With({{C("Chnl"), ChannelReference(channel)}, {C("Crv "), points}});
}

ActionValue Integers(std::initializer_list<int32_t> values)
{
    return List(std::vector<ActionValue>(values.begin(), values.end()));
}

ActionDescriptor Master(int hue, int saturation, int lightness)
{
    return With(
        {{C("H   "), int32_t {hue}}, {C("Strt"), int32_t {saturation}}, {C("Lght"), int32_t {lightness}}});
}

ActionValue Twenty5(int32_t fill, std::size_t count = 25)
{
    return List(std::vector<ActionValue>(count, fill));
}

std::vector<BadCase> BadCases()
{
    const uint32_t radius = C("Rds ");
    const ActionValue good = Points({{0, 0}, {255, 255}});
    const ActionDescriptor mixIdentity = With({{C("Rd  "), PercentValue(100)}});
    return {
        {"GsnB", {}, piKeyNotFoundErr, "\"Rds \" is missing"},
        {"GsnB", With({{radius, 2.0}}), piWrongTypeErr, "wrong type"},
        {"GsnB", With({{radius, PixelValue(0.05)}}), piParamErr, "from 0.1 to 250"},
        {"GsnB", With({{radius, PixelValue(250.5)}}), piParamErr, "from 0.1 to 250"},
        {"GsnB", With({{radius, PercentValue(2)}}), piParamErr, "units \"#Pxl\""},
        {"HghP", With({{radius, PixelValue(-1)}}), piParamErr, "is -1"},
        {"UnsM", With({{C("Amnt"), PercentValue(0)}, {radius, PixelValue(1)}, {C("Thsh"), int32_t {0}}}),
            piParamErr, "from 1 to 500"},
        {"UnsM", With({{C("Amnt"), PercentValue(100)}, {radius, PixelValue(1)}, {C("Thsh"), int32_t {256}}}),
            piParamErr, "from 0 to 255"},
        {"UnsM", With({{C("Amnt"), PercentValue(100)}, {radius, PixelValue(1)}}), piKeyNotFoundErr,
            "\"Thsh\""},
        {"Cstm", With({{C("Scl "), int32_t {0}}, {C("Ofst"), int32_t {0}}, {C("Mtrx"), Twenty5(1)}}),
            piParamErr, "\"Scl \""},
        {"Cstm", With({{C("Scl "), int32_t {1}}, {C("Ofst"), int32_t {0}}, {C("Mtrx"), Twenty5(1, 24)}}),
            piParamErr, "holds 24 values; it must hold 25"},
        {"Cstm", With({{C("Scl "), int32_t {1}}, {C("Ofst"), int32_t {0}}, {C("Mtrx"), Twenty5(1000)}}),
            piParamErr, "from -999 to 999"},
        {"Cstm", With({{C("Scl "), int32_t {1}}, {C("Ofst"), int32_t {0}}, {C("Mtrx"), List({1.5})}}),
            piWrongTypeErr, "integers only"},
        {"Mdn ", With({{radius, PixelValue(0.5)}}), piParamErr, "from 1 to 100"},
        {"Mdn ", With({{radius, PixelValue(101)}}), piParamErr, "from 1 to 100"},
        {"Fade", With({{C("Opct"), PercentValue(50)}, {C("Md  "), Enumerated {C("BlnM"), C("Zzzz")}}}),
            piParamErr, "not a blend mode"},
        {"Fade", With({{C("Opct"), PercentValue(50)}, {C("Md  "), Enumerated {C("Ordn"), C("Nrml")}}}),
            piParamErr, "not a blend mode"},
        {"Fade", With({{C("Opct"), PercentValue(101)}, {C("Md  "), Enumerated {C("BlnM"), C("Nrml")}}}),
            piParamErr, "from 0 to 100"},
        {"Crvs", {}, piKeyNotFoundErr, "\"Adjs\""},
        {"Crvs", With({{C("Adjs"), List({})}}), piParamErr, "no adjustment"},
        {"Crvs", With({{C("Adjs"), List({int32_t {3}})}}), piWrongTypeErr, "objects only"},
        {"Crvs", With({{C("Adjs"), Entries(C("CrvA"), {CurveOf(C("Gry "), good)})}}), piParamErr,
            "not a channel of an RGB document"},
        {"Crvs", With({{C("Adjs"), Entries(C("CrvA"), {CurveOf(C("Cmps"), Points({{10, 10}}))})}}),
            piParamErr, "at least two points"},
        {"Crvs", With({{C("Adjs"), Entries(C("CrvA"), {CurveOf(C("Cmps"), Points({{10, 10}, {10, 40}}))})}}),
            piParamErr, "same input"},
        {"Crvs", With({{C("Adjs"), Entries(C("CrvA"), {CurveOf(C("Cmps"), Points({{0, 0}, {255, 300}}))})}}),
            piParamErr, "\"Vrtc\" is 300"},
        {"Crvs",
            With({{C("Adjs"), Entries(C("CrvA"), {CurveOf(C("Rd  "), good), CurveOf(C("Rd  "), good)})}}),
            piParamErr, "adjusted twice"},
        {"Crvs",
            With({{C("Adjs"),
                Entries(C("CrvA"),
                    {With({{C("Chnl"), ActionReference {{ClassElement(C("Chnl"))}}}, {C("Crv "), good}})})}}),
            piParamErr, "enumeration"},
        {"Lvls",
            With({{C("Adjs"),
                Entries(C("LvlA"),
                    {With({{C("Chnl"), ChannelReference(C("Cmps"))}, {C("Inpt"), Integers({200, 100})}})})}}),
            piParamErr, "below the input white"},
        {"Lvls",
            With({{C("Adjs"),
                Entries(C("LvlA"), {With({{C("Chnl"), ChannelReference(C("Cmps"))}, {C("Gmm "), 10.0}})})}}),
            piParamErr, "from 0.1 to 9.99"},
        {"Lvls",
            With({{C("Adjs"),
                Entries(C("LvlA"),
                    {With({{C("Chnl"), ChannelReference(C("Cmps"))}, {C("Otpt"), Integers({0, 300})}})})}}),
            piParamErr, "from 0 to 255"},
        {"Lvls",
            With({{C("Adjs"),
                Entries(C("LvlA"),
                    {With({{C("Chnl"), ChannelReference(C("Cmps"))}, {C("Otpt"), Integers({0, 1, 2})}})})}}),
            piParamErr, "holds 3 values"},
        {"Lvls", With({{C("Adjs"), Entries(C("LvlA"), {With({{C("Gmm "), 1.0}})})}}), piKeyNotFoundErr,
            "\"Chnl\""},
        {"HStr", With({{C("Adjs"), Entries(C("Hst2"), {Master(0, 101, 0)})}}), piParamErr,
            "from -100 to 100"},
        {"HStr", With({{C("Adjs"), Entries(C("Hst2"), {Master(181, 0, 0)})}}), piParamErr,
            "from -180 to 180"},
        {"HStr", With({{C("Adjs"), Entries(C("Hst2"), {Master(0, 0, 0), Master(0, 0, 0)})}}), piParamErr,
            "the master one"},
        {"HStr", With({{C("Clrz"), true}, {C("Adjs"), Entries(C("Hst2"), {Master(0, -20, 0)})}}), piParamErr,
            "from 0 to 100"},
        {"HStr", With({{C("Clrz"), int32_t {1}}, {C("Adjs"), Entries(C("Hst2"), {Master(0, 0, 0)})}}),
            piWrongTypeErr, "\"Clrz\""},
        {"ChnM", With({{C("Rd  "), Object(C("ChMx"), mixIdentity)}}), piKeyNotFoundErr, "\"Grn \""},
        {"ChnM",
            With({{C("Rd  "), Object(C("ChMx"), With({{C("Bl  "), PercentValue(250)}}))},
                {C("Grn "), Object(C("ChMx"), mixIdentity)}, {C("Bl  "), Object(C("ChMx"), mixIdentity)}}),
            piParamErr, "from -200 to 200"},
        {"ChnM", With({{C("Mnch"), true}}), piKeyNotFoundErr, "\"Gry \""},
        {"BrgC", With({{C("Brgh"), int32_t {151}}, {C("Cntr"), int32_t {0}}}), piParamErr,
            "from -150 to 150"},
        {"BrgC", With({{C("Brgh"), int32_t {0}}, {C("Cntr"), int32_t {-51}}}), piParamErr, "from -50 to 100"},
        {"BrgC",
            With({{C("Brgh"), int32_t {0}}, {C("Cntr"), int32_t {0}}, {StringIDToTypeID("useLegacy"), 1.0}}),
            piWrongTypeErr, "useLegacy"},
    };
}

using ValidationTest = PixelCommandTest;

TEST_F(ValidationTest, BadParametersFailClearlyAndChangeNothing)
{
    Document& document
        = Add(MakeDocument(6, 4, ColorMode::RGB, 8, [](int x, int y, int c) { return x * 40 + y + c; }));
    ASSERT_EQ(Play("Invr"), piNoErr) << "leaves a fade source that a failure must not drop";
    const DocumentContent content = document.content;
    const std::size_t states = document.history.size();
    const Pixels fadeBefore = document.fadeSource->before;
    for (const BadCase& test : BadCases()) {
        std::string message;
        EXPECT_EQ(Play(test.event, test.parameters, &message), test.error) << test.event << ": " << message;
        EXPECT_NE(message.find(test.says), std::string::npos) << test.event << ": \"" << message << "\"";
        EXPECT_EQ(document.content.layers[0].pixels, content.layers[0].pixels) << test.event;
        EXPECT_EQ(document.history.size(), states) << test.event;
        ASSERT_TRUE(document.fadeSource) << test.event;
        EXPECT_EQ(document.fadeSource->before, fadeBefore) << test.event;
    }
}

TEST_F(ValidationTest, DocumentsThePixelCommandsCannotWorkOn)
{
    std::string message;
    EXPECT_EQ(Play("Invr", {}, &message), piNoSuchObjectErr) << "no document";

    for (const ColorMode mode : {ColorMode::CMYK, ColorMode::Lab}) {
        Document& document = Add(MakeDocument(2, 2, mode, 8, [](int, int, int) { return 9; }));
        EXPECT_EQ(Play("Invr", {}, &message), piModeNotSupportedErr) << ColorModeName(mode);
        EXPECT_NE(message.find("RGB and Grayscale"), std::string::npos) << message;
        EXPECT_EQ(document.history.size(), 1u);
    }

    Document empty = MakeDocument(
        2, 2, ColorMode::RGB, 8, [](int, int, int) { return 9; }, true);
    empty.content.layers[0].pixels = nullptr;
    Add(empty);
    EXPECT_EQ(Play("Dsat", {}, &message), piParamErr);
    EXPECT_NE(message.find("no pixels"), std::string::npos) << message;

    Document deep = MakeDocument(2, 2, ColorMode::RGB, 8, [](int, int, int) { return 9; });
    deep.content.depth = 32;
    Add(deep);
    EXPECT_EQ(Play("Invr", {}, &message), piModeNotSupportedErr);
    EXPECT_NE(message.find("32 bits"), std::string::npos) << message;
}

} // namespace
} // namespace platform
