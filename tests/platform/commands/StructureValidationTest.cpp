// Bad descriptors and unsupported documents: each play fails with its code and a message and
// leaves the document (and the application) exactly as it was.
#include "DeclaredParameterCases.h"
#include "StructureTest.h"

#include <functional>
#include <tuple>

namespace platform {
namespace {

using Entries = std::vector<std::pair<uint32_t, ActionValue>>;

// Builds a descriptor by putting each entry in the order given. The entries are taken by value and
// moved out, so the caller's vector is left as it was.
ActionDescriptor With(Entries entries)
{
    ActionDescriptor descriptor;
    for (auto& [key, value] : entries)
        descriptor.Put(key, std::move(value));
    return descriptor;
}

// Wraps the elements into a reference, moving them.
ActionReference Reference(std::vector<ReferenceElement> elements)
{
    return ActionReference {std::move(elements)};
}

// The array of five holds a four-character class code and its terminator, which C turns into the
// identifier. The entries become the object's descriptor through With.
ObjectValue Object(const char (&classID)[5], Entries entries)
{
    return ObjectValue {C(classID), With(std::move(entries))};
}

// A distance in pixels, the unit under "#Pxl".
UnitFloat Px(double value)
{
    return {C("#Pxl"), value};
}

// A 3 x 2 RGB document: background, a masked layer "Top" (the target), an alpha channel and a selection.
Document Sample()
{
    // The layers follow the composite convention: the background has three colour channels and no
    // alpha, Top has four.
    Document document = EmptyDocument(3, 2, ColorMode::RGB);
    document.content.layers.push_back(MakeLayer("Background", FilledPixels(3, 2, 3, 40), true));
    Layer top = MakeLayer("Top", FilledPixels(3, 2, 4, 200));
    top.mask = FilledPixels(3, 2, 1, 255);
    document.content.layers.push_back(top);
    // Index 1 is Top, the second layer pushed, so ordinal "Trgt" references in the cases resolve
    // to the masked layer.
    document.content.targetLayer = 1;
    document.content.channels.push_back({"Alpha 1", FilledPixels(3, 2, 1, 0)});
    document.content.selection = FilledPixels(3, 2, 1, 255);
    return document;
}

// The rectangle object goes under "T   " after any extra entries, which lets a case add a stray
// key, such as a width, next to a valid rectangle.
ActionDescriptor CropWith(Entries rectangle, Entries more = {})
{
    more.push_back({C("T   "), Object("Rctn", std::move(rectangle))});
    return With(std::move(more));
}

Entries FullRectangle()
{
    // Covers the whole 3 x 2 sample: top 0, left 0, bottom 2, right 3.
    return {{C("Top "), Px(0)}, {C("Left"), Px(0)}, {C("Btom"), Px(2)}, {C("Rght"), Px(3)}};
}

// A Make of a new channel, placed at `at` and made by `how`. The cases vary just these two values.
ActionDescriptor MaskWith(ActionValue at, ActionValue how)
{
    return With(
        {{C("Nw  "), ClassValue {C("Chnl")}}, {C("At  "), std::move(at)}, {C("Usng"), std::move(how)}});
}

// Targets the current layer by the ordinal "Trgt" and sets it to a layer object holding `entries`.
// With no entries it names no property.
ActionDescriptor SetLayerTo(Entries entries)
{
    return With({{C("null"), Reference({Ordinal(C("Lyr "), C("Trgt"))})},
        {C("T   "), Object("Lyr ", std::move(entries))}});
}

// Sets the "fsel" property of the channel class, which is the selection, to `to`.
ActionDescriptor SelectionTo(ActionValue to)
{
    return With(
        {{C("null"), Reference({PropertyElement(C("Chnl"), C("fsel"))})}, {C("T   "), std::move(to)}});
}

// One case that must be refused. `what` labels the failure output, and `expected` is the exact
// error code Play must return.
struct BadPlay {
    const char* what;
    uint32_t event;
    ActionDescriptor parameters;
    PIErr expected;
};

// Every case is played on a fresh Sample, so the expected codes depend on that document. "layer 9"
// and "index 9" name no layer of its two layers. "a second background" meets the existing
// Background. "a second mask" meets Top's mask. "paste an empty clipboard" expects
// piNoSuchObjectErr because nothing has been copied.
std::vector<BadPlay> BadPlays()
{
    const uint32_t profile = StringIDToTypeID("convertToProfile");
    const ActionDescriptor toRGB = With({{C("TMd "), ClassValue {C("RGBM")}}});
    const auto settings = StringIDToTypeID("colorSettings");
    // The table shows the key rule: a missing required key gives piKeyNotFoundErr, a value of the
    // wrong kind gives piWrongTypeErr, a missing named object gives piNoSuchObjectErr, and any
    // other refused value gives piParamErr.
    return {
        {"select an unknown class", C("slct"), On({ClassElement(C("Zzzz"))}), piParamErr},
        {"select layer 9", C("slct"), On({IndexElement(C("Lyr "), 9)}), piNoSuchObjectErr},
        {"null not a reference", C("slct"), With({{C("null"), std::string("Top")}}), piWrongTypeErr},
        {"select a missing snapshot", C("slct"), On({NameElement(C("SnpS"), "Zoom")}), piNoSuchObjectErr},
        {"duplicate a missing layer", C("Dplc"), On({NameElement(C("Lyr "), "Nope")}), piNoSuchObjectErr},
        {"save without a format", C("save"), With({{C("In  "), AliasValue {"/tmp/x.png"}}}),
            piKeyNotFoundErr},
        {"save in an unknown format", C("save"),
            With({{C("As  "), Object("Zzzz", {})}, {C("In  "), AliasValue {"/tmp/x.png"}}}), piParamErr},
        {"save to a folder", C("save"),
            With({{C("As  "), Object("PNGF", {})}, {C("In  "), AliasValue {"/tmp/"}}}), piParamErr},
        {"crop without a rectangle", C("Crop"), With({}), piKeyNotFoundErr},
        {"crop to a point", C("Crop"), With({{C("T   "), Object("Pnt ", FullRectangle())}}), piParamErr},
        {"crop to a size", C("Crop"), CropWith(FullRectangle(), {{C("Wdth"), Px(2)}}), piParamErr},
        {"interpolation of another type", C("ImgS"),
            With({{C("Wdth"), Px(2)}, {C("Intr"), Enumerated {C("Zzzz"), C("Bcbc")}}}), piParamErr},
        {"convert to CMYK", C("CnvM"), With({{C("T   "), ClassValue {C("CMYM")}}}), piParamErr},
        {"convert to 32 bits", C("CnvM"), With({{C("Dpth"), int32_t {32}}}), piParamErr},
        {"convert to an enumeration", C("CnvM"), With({{C("T   "), Enumerated {C("Md  "), C("Grys")}}}),
            piWrongTypeErr},
        {"convert to nothing", C("CnvM"), With({}), piParamErr},
        {"profile without a target mode", profile, With({}), piKeyNotFoundErr},
        {"profile into gray", profile, With({{C("TMd "), ClassValue {C("Grys")}}}), piParamErr},
        {"profile with an unknown intent", profile,
            With({{C("TMd "), ClassValue {C("RGBM")}}, {C("Inte"), Enumerated {C("Inte"), C("Zzzz")}}}),
            piParamErr},
        {"clear without a reference", C("Cler"), With({}), piParamErr},
        {"clear the document", C("Cler"), On({Ordinal(C("Dcmn"), C("Trgt"))}), piParamErr},
        {"make nothing", C("Mk  "), With({}), piKeyNotFoundErr},
        {"make an unknown class", C("Mk  "), On({ClassElement(C("Zzzz"))}), piParamErr},
        {"new layer from a channel object", C("Mk  "),
            With({{C("null"), Reference({ClassElement(C("Lyr "))})}, {C("Usng"), Object("Chnl", {})}}),
            piParamErr},
        {"new layer in an unknown mode", C("Mk  "),
            With({{C("null"), Reference({ClassElement(C("Lyr "))})},
                {C("Usng"), Object("Lyr ", {{C("Md  "), Enumerated {C("BlnM"), C("Zzzz")}}})}}),
            piParamErr},
        {"background without a layer", C("Mk  "), On({ClassElement(C("BckL"))}), piKeyNotFoundErr},
        {"a second background", C("Mk  "),
            With({{C("null"), Reference({ClassElement(C("BckL"))})},
                {C("Usng"), Reference({IndexElement(C("Lyr "), 1)})}}),
            piParamErr},
        {"channel shown by an unknown enumeration", C("Mk  "),
            With({{C("Nw  "), Object("Chnl", {{C("ClrI"), Enumerated {C("MskI"), C("Zzzz")}}})}}),
            piParamErr},
        {"mask at the wrong place", C("Mk  "),
            MaskWith(Reference({EnumeratedElement(C("Chnl"), C("Chnl"), C("RGB "))}),
                Enumerated {C("UsrM"), C("RvlA")}),
            piParamErr},
        {"mask made in an unknown way", C("Mk  "),
            MaskWith(Reference({EnumeratedElement(C("Chnl"), C("Chnl"), C("Msk "))}),
                Enumerated {C("UsrM"), C("Zzzz")}),
            piParamErr},
        {"a second mask", C("Mk  "),
            MaskWith(Reference({EnumeratedElement(C("Chnl"), C("Chnl"), C("Msk "))}),
                Enumerated {C("UsrM"), C("HdAl")}),
            piParamErr},
        {"snapshot from another state", C("Mk  "),
            With({{C("null"), Reference({ClassElement(C("SnpS"))})},
                {C("From"), Reference({IndexElement(C("HstS"), 1)})}}),
            piParamErr},
        {"snapshot of merged layers", C("Mk  "),
            With({{C("null"), Reference({ClassElement(C("SnpS"))})},
                {C("Usng"), Enumerated {C("HstS"), C("MrgL")}}}),
            piParamErr},
        {"delete nothing", C("Dlt "), With({}), piKeyNotFoundErr},
        {"delete a missing layer", C("Dlt "), On({NameElement(C("Lyr "), "~tmp")}), piNoSuchObjectErr},
        {"delete a missing channel", C("Dlt "), On({NameElement(C("Chnl"), "Alpha 9")}), piNoSuchObjectErr},
        {"delete a colour channel", C("Dlt "), On({IndexElement(C("Chnl"), 1)}), piParamErr},
        {"delete a missing snapshot", C("Dlt "), On({NameElement(C("SnpS"), "Zoom")}), piNoSuchObjectErr},
        {"delete an unknown class", C("Dlt "), On({ClassElement(C("Zzzz"))}), piParamErr},
        {"set nothing", C("setd"), With({}), piKeyNotFoundErr},
        {"set a layer to nothing", C("setd"), On({Ordinal(C("Lyr "), C("Trgt"))}), piKeyNotFoundErr},
        {"set no layer property", C("setd"), SetLayerTo({}), piParamErr},
        {"select nothing", C("setd"), On({PropertyElement(C("Chnl"), C("fsel"))}), piKeyNotFoundErr},
        {"select an unknown ordinal", C("setd"), SelectionTo(Enumerated {C("Ordn"), C("Zzzz")}), piParamErr},
        {"select a text", C("setd"), SelectionTo(std::string("all")), piWrongTypeErr},
        {"select a missing channel", C("setd"), SelectionTo(Reference({NameElement(C("Chnl"), "Nope")})),
            piNoSuchObjectErr},
        {"an unknown property", C("setd"), On({PropertyElement(C("Prpr"), C("Zzzz"))}), piParamErr},
        {"colour settings of another class", C("setd"),
            With({{C("null"), Reference({PropertyElement(C("Prpr"), settings)})},
                {C("T   "), Object("RGBC", {})}}),
            piParamErr},
        {"move nowhere", C("move"), On({Ordinal(C("Lyr "), C("Trgt"))}), piKeyNotFoundErr},
        {"move to an unknown ordinal", C("move"),
            With({{C("null"), Reference({Ordinal(C("Lyr "), C("Trgt"))})},
                {C("T   "), Reference({Ordinal(C("Lyr "), C("Zzzz"))})}}),
            piParamErr},
        {"move to index 9", C("move"),
            With({{C("null"), Reference({Ordinal(C("Lyr "), C("Trgt"))})},
                {C("T   "), Reference({IndexElement(C("Lyr "), 9)})}}),
            piParamErr},
        {"paste anti-aliased", C("past"), With({{C("AntA"), Enumerated {C("Annt"), C("Zzzz")}}}), piParamErr},
        {"paste an empty clipboard", C("past"), With({}), piNoSuchObjectErr},
        {"purge nothing", C("Prge"), With({}), piKeyNotFoundErr},
        {"purge the history", C("Prge"), With({{C("null"), Enumerated {C("PrgI"), C("Zzzz")}}}), piParamErr},
    };
}

// How a declared set is played on the sample: the command, and its descriptor around the
// set's own values.
struct SetPlay {
    // The owner of a declared parameter set, as matched by PlayOfSet: either a command code or a
    // class code such as "Rctn".
    uint32_t owner;
    // The command actually played. It differs from owner when the set describes an object nested
    // inside another command's descriptor.
    uint32_t event;
    // Completes the set's own values into a playable descriptor.
    std::function<ActionDescriptor(ActionDescriptor)> around;
};

// Adds `more` onto the set's own descriptor and returns it. The set's values come first and the
// extras are put after them.
ActionDescriptor Plus(ActionDescriptor own, Entries more)
{
    for (auto& [key, value] : more)
        own.Put(key, std::move(value));
    return own;
}

// One play per declared set. Sets owned by a command get only the extra keys that command needs to
// get past its other checks. Sets owned by a class (Rctn, Lyr, Chnl, RGBC and the two settings)
// nest the set's descriptor as an object where a command takes it. This way, a bad value in the
// set is the only reason left to fail.
std::vector<SetPlay> SetPlays()
{
    const uint32_t colorSettings = StringIDToTypeID("colorSettings");
    const uint32_t interfacePrefs = StringIDToTypeID("interfacePrefs");
    const ActionValue topLayer = Reference({IndexElement(C("Lyr "), 1)});
    const ActionValue newLayer = Reference({ClassElement(C("Lyr "))});
    // A reference to one property of a class, the shape used by every set command here.
    const auto property = [](uint32_t owner, uint32_t property) {
        return ActionValue {Reference({PropertyElement(owner, property)})};
    };
    // Returns a wrapper shared by colour and interface settings. It targets property `which` of
    // "Prpr" and passes the set's values as an object whose class is `which` too.
    const auto settingsOf = [property](uint32_t which) {
        return [which, property](ActionDescriptor own) {
            return With({{C("null"), property(C("Prpr"), which)}, {C("T   "), ObjectValue {which, own}}});
        };
    };
    // The lambdas capture by value, so the returned plays keep their own copies of topLayer,
    // newLayer and the helpers after this function returns.
    return {
        {C("slct"), C("slct"),
            [=](ActionDescriptor own) {
                return Plus(own, {{C("null"), topLayer}});
            }},
        {C("Dplc"), C("Dplc"),
            [=](ActionDescriptor own) {
                return Plus(own, {{C("null"), topLayer}});
            }},
        {C("save"), C("save"),
            [](ActionDescriptor own) {
                // Supplies the PNG format, because a save with no "As  " fails with
                // piKeyNotFoundErr before the set's keys are looked at.
                return Plus(own, {{C("As  "), Object("PNGF", {})}});
            }},
        {C("Crop"), C("Crop"),
            [](ActionDescriptor own) {
                // Crop needs its "T   " rectangle; the full one is valid on the 3 x 2 sample.
                return Plus(own, {{C("T   "), Object("Rctn", FullRectangle())}});
            }},
        {C("Rctn"), C("Crop"),
            [](ActionDescriptor rectangle) {
                // The rectangle set is the rectangle's own descriptor, so it sits inside a crop as
                // its "T   " object.
                return With({{C("T   "), ObjectValue {C("Rctn"), rectangle}}});
            }},
        {C("ImgS"), C("ImgS"), [](ActionDescriptor own) { return own; }},
        {StringIDToTypeID("convertToProfile"), StringIDToTypeID("convertToProfile"),
            [](ActionDescriptor own) {
                // Adds target mode RGB, since a profile conversion without "TMd " is refused with
                // piKeyNotFoundErr.
                return Plus(own, {{C("TMd "), ClassValue {C("RGBM")}}});
            }},
        {C("Mk  "), C("Mk  "),
            [=](ActionDescriptor own) {
                return Plus(own, {{C("null"), newLayer}});
            }},
        {C("Lyr "), C("Mk  "),
            [=](ActionDescriptor layer) {
                // A layer set is played as the "Usng" object of a Make of a new layer.
                return With({{C("null"), newLayer}, {C("Usng"), ObjectValue {C("Lyr "), layer}}});
            }},
        {C("Chnl"), C("Mk  "),
            [](ActionDescriptor channel) {
                // A channel set is played as the "Nw  " object of a Make.
                return With({{C("Nw  "), ObjectValue {C("Chnl"), channel}}});
            }},
        {C("RGBC"), C("setd"),
            [=](ActionDescriptor color) {
                // A colour set is played by setting the "FrgC" property of the "Clr " class to an
                // RGB colour object built from the set's values.
                return With({{C("null"), property(C("Clr "), C("FrgC"))},
                    {C("T   "), ObjectValue {C("RGBC"), color}}});
            }},
        {colorSettings, C("setd"), settingsOf(colorSettings)},
        {interfacePrefs, C("setd"), settingsOf(interfacePrefs)},
    };
}

// The play table is built once, on first use, as a function-local static shared by both tests that
// call this. PlayOfSet picks the entry for owner.
const SetPlay& PlayOf(uint32_t owner)
{
    static const std::vector<SetPlay> plays = SetPlays();
    return PlayOfSet(plays, owner);
}

// What a failed play must leave as it was.
struct Observed {
    // Compared with SameContent rather than field by field.
    DocumentContent content;
    std::size_t historyStates;
    int currentState;
    std::size_t snapshots;
    bool dirty;
    std::string title;
    std::string path;
    // Only whether the application holds a clipboard, not what it holds.
    bool clipboard;
    // Only name and askMissing of these settings are compared by ExpectUnchanged.
    ColorSettings settings;
    uint32_t tool;
};

// Takes a copy of the document's content and of the counts, flags and application state that a
// failed play must leave alone. The copy is taken before the play and compared with one taken
// after it.
Observed Observe(const Host& host, const Document& document)
{
    return {document.content, document.history.size(), document.currentState, document.snapshots.size(),
        document.dirty, document.title, document.path, host.application.clipboard.has_value(),
        host.application.colorSettings, host.application.currentTool};
}

// Uses EXPECT rather than ASSERT, so one failing case reports every field it changed, each tagged
// with `what`.
void ExpectUnchanged(const Observed& before, const Observed& after, const std::string& what)
{
    EXPECT_TRUE(SameContent(before.content, after.content)) << what;
    EXPECT_EQ(before.historyStates, after.historyStates) << what;
    EXPECT_EQ(before.currentState, after.currentState) << what;
    EXPECT_EQ(before.snapshots, after.snapshots) << what;
    EXPECT_EQ(before.dirty, after.dirty) << what;
    EXPECT_EQ(before.title, after.title) << what;
    EXPECT_EQ(before.path, after.path) << what;
    EXPECT_EQ(before.clipboard, after.clipboard) << what;
    EXPECT_EQ(before.settings.name, after.settings.name) << what;
    EXPECT_EQ(before.settings.askMissing, after.settings.askMissing) << what;
    EXPECT_EQ(before.tool, after.tool) << what;
}

class ValidationTest : public StructureTest { };

// Each case adds a fresh Sample and checks the code, that a message was left, and that nothing
// observable moved. It then closes the document.
TEST_F(ValidationTest, BadDescriptorsFailAndChangeNothing)
{
    for (const BadPlay& play : BadPlays()) {
        Document& document = Add(Sample());
        const Observed before = Observe(host, document);
        // lastMessage is whatever the last Play left, streamed here to show why a code differs.
        EXPECT_EQ(Play(play.event, play.parameters), play.expected) << play.what << ": " << lastMessage;
        EXPECT_FALSE(lastMessage.empty()) << play.what;
        ExpectUnchanged(before, Observe(host, document), play.what);
        // ASSERT, because if the close fails, later cases would run with a leftover document open.
        ASSERT_EQ(Play("Cls ", ActionDescriptor {}), piNoErr);
    }
}

// For every declared parameter, each value from BadValues is placed into an otherwise valid
// descriptor by WithBadValue and completed by the set's play. The play must return that value's
// declared error, and its message must contain the text the value declares.
TEST_F(ValidationTest, EveryDeclaredParameterIsCheckedAsDeclared)
{
    for (const ParameterSet& set : StructureParameterSets()) {
        const SetPlay& play = PlayOf(set.owner);
        for (const Parameter& parameter : set.parameters) {
            for (const BadValue& bad : BadValues(parameter)) {
                Document& document = Add(Sample());
                const Observed before = Observe(host, document);
                const std::string what = IdentifierText(set.owner) + " / " + IdentifierText(parameter.key);
                // A set with no entry in SetPlays never gets here unnoticed, because PlayOf is
                // asked for every declared owner.
                EXPECT_EQ(Play(play.event, play.around(WithBadValue(set, parameter, bad))), bad.error)
                    << what << ": " << lastMessage;
                // A partial match: the message may say more, but must contain bad.says.
                EXPECT_NE(lastMessage.find(bad.says), std::string::npos)
                    << what << ": \"" << lastMessage << "\"";
                ExpectUnchanged(before, Observe(host, document), what);
                ASSERT_EQ(Play("Cls ", ActionDescriptor {}), piNoErr);
            }
        }
    }
}

// Needs no host. Each declared parameter must be stated in structure.md under the section of the
// command that plays its set, so class-owned sets are looked for under their command, e.g. Lyr
// under "Mk  ".
TEST(StructureVocabularyTest, StatesEveryDeclaredParameterAsDeclared)
{
    for (const ParameterSet& set : StructureParameterSets()) {
        const uint32_t event = PlayOf(set.owner).event;
        // VOCABULARY_DIR is supplied by the build as the folder holding the vocabulary files.
        const std::vector<std::string> lines = VocabularySection(VOCABULARY_DIR "/structure.md", event);
        for (const Parameter& parameter : set.parameters) {
            const std::vector<std::string> pieces = DocumentedPieces(parameter, false);
            std::string wanted;
            // Built only for the failure message, to list the pieces no line holds.
            for (const std::string& piece : pieces)
                wanted += " [" + piece + "]";
            EXPECT_TRUE(Stated(lines, pieces))
                << "structure.md, " << IdentifierText(event) << ": no line has" << wanted;
        }
    }
}

// Each play runs on a 2 x 2 document, first in CMYK 8-bit and then in RGB 32-bit. Every play must
// return piModeNotSupportedErr with the mode or depth named in its message, and must leave the
// document as observed before.
TEST_F(ValidationTest, OtherModesAndDepthsAreRefusedWithTheirName)
{
    const std::vector<std::pair<uint32_t, ActionDescriptor>> plays = {
        {C("Crop"), CropWith(FullRectangle())},
        {C("ImgS"), With({{C("Rslt"), UnitFloat {C("#Rsl"), 300}}})},
        {C("CnvM"), With({{C("T   "), ClassValue {C("Grys")}}})},
        {StringIDToTypeID("convertToProfile"), With({{C("TMd "), ClassValue {C("RGBM")}}})},
        {C("FltI"), With({})},
        {C("MrgV"), With({})},
        {C("Mrg2"), With({})},
        {C("Dplc"), On({IndexElement(C("Lyr "), 1)})},
        {C("Mk  "), On({ClassElement(C("Lyr "))})},
        {C("Mk  "), With({{C("Nw  "), Object("Chnl", {})}})},
        {C("setd"), SelectionTo(Enumerated {C("Ordn"), C("Al  ")})},
        {C("CpyM"), With({})},
        {C("save"), With({{C("As  "), Object("PNGF", {})}, {C("In  "), AliasValue {"/tmp/cmyk.png"}}})},
    };
    // Each tuple gives the mode, the bit depth and the label used in failure output.
    for (const auto& [mode, depth, named] :
        {std::tuple {ColorMode::CMYK, 8, "CMYK"}, std::tuple {ColorMode::RGB, 32, "32 bits"}}) {
        for (const auto& [event, parameters] : plays) {
            Document document = EmptyDocument(2, 2, mode, depth);
            // The background gets only the colour channels. Layer 1 gets one more for alpha, as
            // layers other than the background carry.
            const int colors = ColorChannels(mode);
            document.content.layers.push_back(MakeLayer("Background", FilledPixels(2, 2, colors, 9), true));
            document.content.layers.push_back(MakeLayer("Layer 1", FilledPixels(2, 2, colors + 1, 9)));
            // Makes Layer 1 the target, so plays that act on the current layer find one.
            document.content.targetLayer = 1;
            Document& added = Add(document);
            const Observed before = Observe(host, added);
            const std::string what = IdentifierText(event) + " on " + named;
            EXPECT_EQ(Play(event, parameters), piModeNotSupportedErr) << what << ": " << lastMessage;
            // Looks for "CMYK" or "32 bits" by mode, which matches `named` for the two documents
            // tested.
            EXPECT_NE(lastMessage.find(mode == ColorMode::CMYK ? "CMYK" : "32 bits"), std::string::npos)
                << what << ": " << lastMessage;
            ExpectUnchanged(before, Observe(host, added), what);
        }
    }
}

} // namespace
} // namespace platform
