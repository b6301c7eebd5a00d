// Bad parameters and documents the pixel commands cannot work on: each fails with a clear
// message and leaves the document exactly as it was.
#include "PixelParameters.h"
#include "PixelTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace platform {
namespace {

struct BadCase {
    std::string event;
    ActionDescriptor parameters;
    PIErr error;
    std::string says; // a piece of the message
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

// The cases the declared parameters do not give: how lists, objects, channels and
// enumerations are checked, and ranges that depend on another parameter.
std::vector<BadCase> StructuralCases()
{
    const ActionValue good = Points({{0, 0}, {255, 255}});
    return {
        {"Fade", With({{C("Opct"), PercentValue(50)}, {C("Md  "), Enumerated {C("BlnM"), C("Zzzz")}}}),
            piParamErr, "not a blend mode"},
        {"Fade", With({{C("Opct"), PercentValue(50)}, {C("Md  "), Enumerated {C("Ordn"), C("Nrml")}}}),
            piParamErr, "not a blend mode"},
        {"Crvs", {}, piKeyNotFoundErr, "\"Adjs\""},
        {"Crvs", With({{C("Adjs"), List({})}}), piParamErr, "no adjustment"},
        {"Crvs", With({{C("Adjs"), List({int32_t {3}})}}), piWrongTypeErr, "objects only"},
        {"Crvs", With({{C("Adjs"), Entries(C("CrvA"), {CurveOf(C("Gry "), good)})}}), piParamErr,
            "not a channel of an RGB document"},
        {"Crvs", With({{C("Adjs"), Entries(C("CrvA"), {CurveOf(C("Cmps"), Points({{10, 10}}))})}}),
            piParamErr, "at least two points"},
        {"Crvs", With({{C("Adjs"), Entries(C("CrvA"), {CurveOf(C("Cmps"), Points({{10, 10}, {10, 40}}))})}}),
            piParamErr, "same input"},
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
        {"Lvls", With({{C("Adjs"), Entries(C("LvlA"), {With({{C("Gmm "), 1.0}})})}}), piKeyNotFoundErr,
            "\"Chnl\""},
        {"HStr", With({{C("Adjs"), Entries(C("Hst2"), {Master(0, 0, 0), Master(0, 0, 0)})}}), piParamErr,
            "the master one"},
        {"HStr", With({{C("Clrz"), true}, {C("Adjs"), Entries(C("Hst2"), {Master(0, -20, 0)})}}), piParamErr,
            "from 0 to 100"},
        {"ChnM", With({{C("Rd  "), Object(C("ChMx"), With({{C("Rd  "), PercentValue(100)}}))}}),
            piKeyNotFoundErr, "\"Grn \""},
        {"ChnM", With({{C("Mnch"), true}}), piKeyNotFoundErr, "\"Gry \""},
    };
}

// ---- the cases the declared parameters give ----

// How a declared set is played: the command, and its descriptor around the set's own values.
struct SetPlay {
    uint32_t owner;
    const char* event;
    std::function<ActionDescriptor(ActionDescriptor)> around;
};

std::vector<SetPlay> SetPlays()
{
    const auto itself = [](ActionDescriptor own) { return own; };
    const auto mix = [] { return Object(C("ChMx"), With({{C("Rd  "), PercentValue(100)}})); };
    return {
        {C("GsnB"), "GsnB", itself},
        {C("HghP"), "HghP", itself},
        {C("UnsM"), "UnsM", itself},
        {C("Cstm"), "Cstm", itself},
        {C("Mdn "), "Mdn ", itself},
        {C("Fade"), "Fade",
            [](ActionDescriptor own) {
                own.Put(C("Md  "), Enumerated {C("BlnM"), C("Nrml")});
                return own;
            }},
        {C("Pnt "), "Crvs",
            [](ActionDescriptor point) {
                const ActionValue other = Object(C("Pnt "), With({{C("Hrzn"), 128.5}, {C("Vrtc"), 100.0}}));
                return With({{C("Adjs"),
                    Entries(C("CrvA"), {CurveOf(C("Cmps"), List({Object(C("Pnt "), point), other}))})}});
            }},
        {C("LvlA"), "Lvls",
            [](ActionDescriptor entry) {
                entry.Put(C("Chnl"), ChannelReference(C("Cmps")));
                return With({{C("Adjs"), Entries(C("LvlA"), {entry})}});
            }},
        {C("HStr"), "HStr",
            [](ActionDescriptor own) {
                own.Put(C("Adjs"), Entries(C("Hst2"), {Master(0, 0, 0)}));
                return own;
            }},
        {C("Hst2"), "HStr",
            [](ActionDescriptor master) {
                return With({{C("Adjs"), Entries(C("Hst2"), {master})}});
            }},
        {C("ChnM"), "ChnM",
            [mix](ActionDescriptor own) {
                for (const char* output : {"Rd  ", "Grn ", "Bl  ", "Gry "})
                    own.Put(FourCharCode(output), mix());
                return own;
            }},
        {C("ChMx"), "ChnM",
            [mix](ActionDescriptor red) {
                return With({{C("Rd  "), Object(C("ChMx"), red)}, {C("Grn "), mix()}, {C("Bl  "), mix()}});
            }},
        {C("BrgC"), "BrgC", itself},
    };
}

const SetPlay& PlayOf(uint32_t owner)
{
    static const std::vector<SetPlay> plays = SetPlays();
    for (const SetPlay& play : plays) {
        if (play.owner == owner)
            return play;
    }
    throw std::logic_error("no play for the parameters of \"" + IdentifierText(owner) + "\"");
}

std::string NumberText(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// A list of count longs from minimum to maximum and back, as far as they go.
ActionValue IntegersBetween(std::size_t count, double minimum, double maximum)
{
    std::vector<ActionValue> values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(static_cast<int32_t>(i % 2 == 0 ? minimum : maximum));
    return List(values);
}

// The value of parameter at its least or its greatest.
ActionValue ValueAtLimit(const Parameter& parameter, bool greatest)
{
    const double limit = greatest ? parameter.maximum : parameter.minimum;
    switch (parameter.type) {
    case ParameterType::UnitFloat: return UnitFloat {parameter.unit, limit};
    case ParameterType::Integer: return static_cast<int32_t>(limit);
    case ParameterType::Number: return limit;
    case ParameterType::Flag: return greatest;
    case ParameterType::IntegerList:
        return IntegersBetween(parameter.count, parameter.minimum, parameter.maximum);
    }
    return {};
}

// The set's own descriptor with every parameter, optional ones too, at its least or greatest.
ActionDescriptor AllAtLimit(const ParameterSet& set, bool greatest)
{
    ActionDescriptor descriptor;
    for (const Parameter& parameter : set.parameters)
        descriptor.Put(parameter.key, ValueAtLimit(parameter, greatest));
    return descriptor;
}

// A bad value of a parameter (none: the parameter left out), the error and a piece of the message.
struct BadValue {
    std::optional<ActionValue> value;
    PIErr error;
    std::string says;
};

std::vector<BadValue> BadValues(const Parameter& parameter)
{
    const std::string key = "\"" + IdentifierText(parameter.key) + "\"";
    const std::string range
        = "from " + NumberText(parameter.minimum) + " to " + NumberText(parameter.maximum);
    const double below = parameter.minimum - (parameter.type == ParameterType::Integer ? 1 : 0.01);
    const double above = parameter.maximum + (parameter.type == ParameterType::Integer ? 1 : 0.01);
    std::vector<BadValue> bad {{std::string("text"), piWrongTypeErr, key}};
    if (parameter.required)
        bad.push_back({std::nullopt, piKeyNotFoundErr, key + " is missing"});
    switch (parameter.type) {
    case ParameterType::UnitFloat: {
        const uint32_t otherUnit = parameter.unit == C("#Pxl") ? C("#Prc") : C("#Pxl");
        bad.push_back({UnitFloat {parameter.unit, below}, piParamErr, range});
        bad.push_back({UnitFloat {parameter.unit, above}, piParamErr, range});
        bad.push_back({UnitFloat {otherUnit, parameter.minimum}, piParamErr,
            "units \"" + IdentifierText(parameter.unit) + "\""});
        break;
    }
    case ParameterType::Integer:
        bad.push_back({static_cast<int32_t>(below), piParamErr, range});
        bad.push_back({static_cast<int32_t>(above), piParamErr, range});
        break;
    case ParameterType::Number:
        bad.push_back({below, piParamErr, range});
        bad.push_back({above, piParamErr, range});
        break;
    case ParameterType::Flag: bad.push_back({int32_t {1}, piWrongTypeErr, key}); break;
    case ParameterType::IntegerList: {
        const std::string holds = "it must hold " + std::to_string(parameter.count);
        bad.push_back(
            {IntegersBetween(parameter.count - 1, parameter.minimum, parameter.maximum), piParamErr, holds});
        bad.push_back(
            {IntegersBetween(parameter.count + 1, parameter.minimum, parameter.maximum), piParamErr, holds});
        bad.push_back(
            {IntegersBetween(parameter.count, parameter.minimum - 1, parameter.maximum), piParamErr, range});
        bad.push_back(
            {IntegersBetween(parameter.count, parameter.minimum, parameter.maximum + 1), piParamErr, range});
        bad.push_back(
            {List(std::vector<ActionValue>(parameter.count, 1.5)), piWrongTypeErr, "integers only"});
        break;
    }
    }
    return bad;
}

std::vector<BadCase> DeclaredCases()
{
    std::vector<BadCase> cases;
    for (const ParameterSet& set : PixelParameterSets()) {
        const SetPlay& play = PlayOf(set.owner);
        for (const Parameter& parameter : set.parameters) {
            for (const BadValue& bad : BadValues(parameter)) {
                ActionDescriptor own = AllAtLimit(set, false);
                if (bad.value)
                    own.Put(parameter.key, *bad.value);
                else
                    own.Erase(parameter.key);
                cases.push_back({play.event, play.around(own), bad.error, bad.says});
            }
        }
    }
    return cases;
}

std::vector<BadCase> BadCases()
{
    std::vector<BadCase> cases = StructuralCases();
    for (BadCase& declared : DeclaredCases())
        cases.push_back(std::move(declared));
    return cases;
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

TEST_F(ValidationTest, EveryDeclaredParameterTakesBothEndsOfItsRange)
{
    for (const ParameterSet& set : PixelParameterSets()) {
        const SetPlay& play = PlayOf(set.owner);
        for (const bool greatest : {false, true}) {
            Add(MakeDocument(6, 4, ColorMode::RGB, 8, [](int x, int y, int c) { return x * 40 + y + c; }));
            ASSERT_EQ(Play("Invr"), piNoErr) << "a fade source for Fade";
            std::string message;
            EXPECT_EQ(Play(play.event, play.around(AllAtLimit(set, greatest)), &message), piNoErr)
                << IdentifierText(set.owner) << (greatest ? " at its greatest: " : " at its least: ")
                << message;
        }
    }
}

// The table rows of the vocabulary's section whose heading names the event ("### Name — `Code`").
std::vector<std::string> VocabularyRows(const std::string& event)
{
    std::ifstream file(VOCABULARY_DIR "/pixels.md");
    EXPECT_TRUE(file) << VOCABULARY_DIR "/pixels.md";
    std::vector<std::string> rows;
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("#"))
            inSection = line.starts_with("### ") && line.find("`" + event + "`") != std::string::npos;
        else if (inSection && line.starts_with("|"))
            rows.push_back(line);
    }
    return rows;
}

// How the vocabulary writes a parameter: its key, type, range, and whether it is required.
std::vector<std::string> DocumentedPieces(const Parameter& parameter)
{
    const auto number = [](double value) { return (value < 0 ? "−" : "") + NumberText(std::abs(value)); };
    const std::string key = IdentifierText(parameter.key);
    std::vector<std::string> pieces {key.size() == 4 ? "`'" + key + "'`" : "`\"" + key + "\"`"};
    switch (parameter.type) {
    case ParameterType::UnitFloat:
        pieces.push_back("unit float `" + IdentifierText(parameter.unit) + "`");
        break;
    case ParameterType::Integer: pieces.push_back("long"); break;
    case ParameterType::Number: pieces.push_back("double"); break;
    case ParameterType::Flag: pieces.push_back("boolean"); break;
    case ParameterType::IntegerList:
        pieces.push_back("list of " + std::to_string(parameter.count) + " longs");
        break;
    }
    if (parameter.type != ParameterType::Flag)
        pieces.push_back(number(parameter.minimum) + " … " + number(parameter.maximum));
    pieces.push_back(parameter.required ? "required" : "default");
    return pieces;
}

TEST(PixelVocabularyTest, StatesEveryDeclaredParameterAsDeclared)
{
    for (const ParameterSet& set : PixelParameterSets()) {
        const std::string event = PlayOf(set.owner).event;
        const std::vector<std::string> rows = VocabularyRows(event);
        for (const Parameter& parameter : set.parameters) {
            const std::vector<std::string> pieces = DocumentedPieces(parameter);
            const bool stated = std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
                return std::all_of(pieces.begin(), pieces.end(),
                    [&](const std::string& piece) { return row.find(piece) != std::string::npos; });
            });
            std::string wanted;
            for (const std::string& piece : pieces)
                wanted += " [" + piece + "]";
            EXPECT_TRUE(stated) << "pixels.md, `" << event << "`: no table row has" << wanted;
        }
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
