// Bad parameters and documents the pixel commands cannot work on: each fails with a clear
// message and leaves the document exactly as it was.
#include "DeclaredParameterCases.h"
#include "PixelTestSupport.h"

#include <functional>

namespace platform {
namespace {

// One play that must fail: the event code as text, its parameters, the error it must return and a
// piece of text its message must contain.
struct BadCase {
    std::string event;
    ActionDescriptor parameters;
    PIErr error;
    std::string says; // a piece of the message
};

// Puts each key and value in the order given, so nested parameters can be written inline as one
// expression.
ActionDescriptor With(std::initializer_list<std::pair<uint32_t, ActionValue>> entries)
{
    ActionDescriptor descriptor;
    for (const auto& [key, value] : entries)
        descriptor.Put(key, value);
    return descriptor;
}

// Each pair becomes a "Pnt " object with the input under "Hrzn" and the output under "Vrtc"; for
// example {{0, 0}, {255, 255}} gives a two-point curve whose outputs equal its inputs.
ActionValue Points(std::initializer_list<std::pair<double, double>> points)
{
    std::vector<ActionValue> list;
    for (const auto& [input, output] : points)
        list.push_back(Object(C("Pnt "), With({{C("Hrzn"), input}, {C("Vrtc"), output}})));
    return List(list);
}

// Wraps every descriptor as an object of classID, the shape each "Adjs" list takes in these cases.
ActionValue Entries(uint32_t classID, std::initializer_list<ActionDescriptor> entries)
{
    std::vector<ActionValue> list;
    for (const ActionDescriptor& entry : entries)
        list.push_back(Object(classID, entry));
    return List(list);
}

// One curve adjustment: the channel reference under "Chnl" and its point list under "Crv ".
ActionDescriptor CurveOf(uint32_t channel, ActionValue points)
{
    return With({{C("Chnl"), ChannelReference(channel)}, {C("Crv "), points}});
}

ActionValue Integers(std::initializer_list<int32_t> values)
{
    return List(std::vector<ActionValue>(values.begin(), values.end()));
}

// One Hue/Saturation entry with its three values under "H   ", "Strt" and "Lght"; the plays below
// use Master(0, 0, 0), all zero.
ActionDescriptor Master(int hue, int saturation, int lightness)
{
    return With(
        {{C("H   "), int32_t {hue}}, {C("Strt"), int32_t {saturation}}, {C("Lght"), int32_t {lightness}}});
}

// The cases the declared parameters do not give: how lists, objects, channels and
// enumerations are checked, and ranges that depend on another parameter.
std::vector<BadCase> StructuralCases()
{
    // A valid two-point curve, so a case that uses it fails only on what it changes, such as the
    // channel or a repeated channel.
    const ActionValue good = Points({{0, 0}, {255, 255}});
    // Each case breaks one rule: the two Fade cases reject a wrong value in the right enumeration
    // type and the right value in a wrong type; the rest cover a missing or empty "Adjs",
    // non-object entries, a channel the mode lacks, too few points, a repeated input or channel, a
    // channel not given by enumeration, an input black above its white, a second entry beside the
    // master, a colorize saturation below 0, and missing Channel Mixer outputs, gray included once
    // "Mnch" is true.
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
    // The owner code of a declared set, which PlayOf looks up.
    uint32_t owner;
    const char* event;
    // Turns the set's own descriptor into the whole descriptor the event takes, adding what else
    // the command needs to succeed.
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
                // Fade also needs a blend mode, so a valid one is added beside the set's values.
                own.Put(C("Md  "), Enumerated {C("BlnM"), C("Nrml")});
                return own;
            }},
        {C("Pnt "), "Crvs",
            [](ActionDescriptor point) {
                // A second point at input 128.5 gives the curve the two points it needs; the
                // tested point comes first.
                const ActionValue other = Object(C("Pnt "), With({{C("Hrzn"), 128.5}, {C("Vrtc"), 100.0}}));
                return With({{C("Adjs"),
                    Entries(C("CrvA"), {CurveOf(C("Cmps"), List({Object(C("Pnt "), point), other}))})}});
            }},
        {C("LvlA"), "Lvls",
            [](ActionDescriptor entry) {
                // A Levels entry without "Chnl" fails, so the composite channel is added to the
                // tested entry.
                entry.Put(C("Chnl"), ChannelReference(C("Cmps")));
                return With({{C("Adjs"), Entries(C("LvlA"), {entry})}});
            }},
        {C("HStr"), "HStr",
            [](ActionDescriptor own) {
                // The command's own values go with a single all-zero master entry.
                own.Put(C("Adjs"), Entries(C("Hst2"), {Master(0, 0, 0)}));
                return own;
            }},
        {C("Hst2"), "HStr",
            [](ActionDescriptor master) {
                return With({{C("Adjs"), Entries(C("Hst2"), {master})}});
            }},
        {C("ChnM"), "ChnM",
            [mix](ActionDescriptor own) {
                // Every output, gray included, gets a mix, so none is missing whatever "Mnch" the
                // set holds.
                for (const char* output : {"Rd  ", "Grn ", "Bl  ", "Gry "})
                    own.Put(FourCharCode(output), mix());
                return own;
            }},
        {C("ChMx"), "ChnM",
            [mix](ActionDescriptor red) {
                // The tested mix fills the red output; green and blue get the default mix, since a
                // missing output fails.
                return With({{C("Rd  "), Object(C("ChMx"), red)}, {C("Grn "), mix()}, {C("Bl  "), mix()}});
            }},
        {C("BrgC"), "BrgC", itself},
    };
}

// The table is built once, on the first call, and shared by every later lookup.
const SetPlay& PlayOf(uint32_t owner)
{
    static const std::vector<SetPlay> plays = SetPlays();
    return PlayOfSet(plays, owner);
}

// One case per bad value of every parameter of every declared set: WithBadValue puts that value
// into the set, the set's play wraps it into a full descriptor, and the expected error and message
// piece come from the bad value itself.
std::vector<BadCase> DeclaredCases()
{
    std::vector<BadCase> cases;
    for (const ParameterSet& set : PixelParameterSets()) {
        const SetPlay& play = PlayOf(set.owner);
        for (const Parameter& parameter : set.parameters) {
            for (const BadValue& bad : BadValues(parameter))
                cases.push_back(
                    {play.event, play.around(WithBadValue(set, parameter, bad)), bad.error, bad.says});
        }
    }
    return cases;
}

// Structural cases first, then the declared ones, all played in turn against one document in the
// test below.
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
    // Samples are x * 40 + y + c, at most 5 * 40 + 3 + 2 = 205, so all fit in 8 bits.
    Document& document
        = Add(MakeDocument(6, 4, ColorMode::RGB, 8, [](int x, int y, int c) { return x * 40 + y + c; }));
    ASSERT_EQ(Play("Invr"), piNoErr) << "leaves a fade source that a failure must not drop";
    // Snapshots taken after Invr: every bad case is checked against them, so one that altered the
    // document would also fail the cases after it.
    const DocumentContent content = document.content;
    const std::size_t states = document.history.size();
    const Pixels fadeBefore = document.fadeSource->before;
    for (const BadCase& test : BadCases()) {
        std::string message;
        EXPECT_EQ(Play(test.event, test.parameters, &message), test.error) << test.event << ": " << message;
        EXPECT_NE(message.find(test.says), std::string::npos) << test.event << ": \"" << message << "\"";
        EXPECT_EQ(document.content.layers[0].pixels, content.layers[0].pixels) << test.event;
        EXPECT_EQ(document.history.size(), states) << test.event;
        // ASSERT stops the test if the fade source is gone, since the next line dereferences it.
        ASSERT_TRUE(document.fadeSource) << test.event;
        EXPECT_EQ(document.fadeSource->before, fadeBefore) << test.event;
    }
}

// AllAtLimit sets every parameter of a set to its least or its greatest together, and the play
// must succeed; each run gets a fresh document and an Invr first, because Fade needs something to
// fade.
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

// For each declared parameter, the pixels.md section of its set's event must hold a line with all
// its documented pieces; wanted only lists them in brackets for the failure message.
TEST(PixelVocabularyTest, StatesEveryDeclaredParameterAsDeclared)
{
    for (const ParameterSet& set : PixelParameterSets()) {
        const std::string event = PlayOf(set.owner).event;
        const std::vector<std::string> lines
            = VocabularySection(VOCABULARY_DIR "/pixels.md", FourCharCode(event));
        for (const Parameter& parameter : set.parameters) {
            const std::vector<std::string> pieces = DocumentedPieces(parameter, true);
            std::string wanted;
            for (const std::string& piece : pieces)
                wanted += " [" + piece + "]";
            EXPECT_TRUE(Stated(lines, pieces)) << "pixels.md, `" << event << "`: no line has" << wanted;
        }
    }
}

TEST_F(ValidationTest, DocumentsThePixelCommandsCannotWorkOn)
{
    std::string message;
    // No document has been added yet, so even a command without parameters fails for want of one.
    EXPECT_EQ(Play("Invr", {}, &message), piNoSuchObjectErr) << "no document";

    // Only RGB and Grayscale are worked on; the refused play leaves the history at its one state.
    for (const ColorMode mode : {ColorMode::CMYK, ColorMode::Lab}) {
        Document& document = Add(MakeDocument(2, 2, mode, 8, [](int, int, int) { return 9; }));
        EXPECT_EQ(Play("Invr", {}, &message), piModeNotSupportedErr) << ColorModeName(mode);
        EXPECT_NE(message.find("RGB and Grayscale"), std::string::npos) << message;
        EXPECT_EQ(document.history.size(), 1u);
    }

    Document empty = MakeDocument(
        2, 2, ColorMode::RGB, 8, [](int, int, int) { return 9; }, true);
    // A layer with no raster at all: Dsat must fail on it and report that it has no pixels.
    empty.content.layers[0].pixels = nullptr;
    Add(empty);
    EXPECT_EQ(Play("Dsat", {}, &message), piParamErr);
    EXPECT_NE(message.find("no pixels"), std::string::npos) << message;

    Document deep = MakeDocument(2, 2, ColorMode::RGB, 8, [](int, int, int) { return 9; });
    // Only the depth field changes while the 8-bit samples stay, so the depth alone must be
    // refused.
    deep.content.depth = 32;
    Add(deep);
    EXPECT_EQ(Play("Invr", {}, &message), piModeNotSupportedErr);
    EXPECT_NE(message.find("32 bits"), std::string::npos) << message;
}

} // namespace
} // namespace platform
