// The run log's dump of descriptors, lists and references, read through the suites from
// the platform's own objects, and the names it prints identifiers by.
#include "Dump.h"
#include "CollectingLog.h"
#include "DescriptorJson.h"
#include "PlatformFixture.h"
#include "Terminology.h"

namespace {

using platform::ActionDescriptor;
using platform::ActionReference;
using platform::FourCharCode;
using platform::Json;
using Lines = std::vector<std::string>;

// Each helper builds a platform object, dumps it at the indent "  " while a CollectingLog made
// with true is alive, and returns the lines that log gathered.
class DumpTest : public PlatformFixture {
protected:
    // What dumping the descriptor written as JSON logs at the indent "  ".
    static Lines DescriptorLines(const std::string& json)
    {
        // JSON keys are four-character codes or string IDs, and each value is an object keyed by
        // its type code.
        ActionDescriptor descriptor = platform::DescriptorFromJson(Json::parse(json));
        // The log must outlive the dump call, and its lines are copied out before it is destroyed.
        const CollectingLog log(true);
        DumpDescriptor(platform::ToHandle(&descriptor), "  ");
        return log.lines;
    }

    // The same for a list of the values written as JSON.
    static Lines ListLines(const std::string& values)
    {
        // Wraps the values as a value list under the key "Mtrx" and then takes that list from the
        // holder's first entry.
        ActionDescriptor holder
            = platform::DescriptorFromJson(Json::parse(R"({"Mtrx": {"VlLs": )" + values + "}}"));
        auto& list = std::get<platform::Boxed<platform::ActionList>>(holder.entries.front().second);
        const CollectingLog log(true);
        DumpList(platform::ToHandle(&*list), "  ");
        return log.lines;
    }

    // Taken by value, so the handle points at a copy that lives through the dump.
    static Lines ReferenceLines(ActionReference reference)
    {
        const CollectingLog log(true);
        DumpReference(platform::ToHandle(&reference), "  ");
        return log.lines;
    }
};

// Known codes get a name with the category as prefix. A printable code with no name in that
// category is printed quoted, a string ID prints its string, and the Dialog category has table
// names for 0 and 2.
TEST_F(DumpTest, NamesComeFromTheHostTheTableOrTheCode)
{
    const struct {
        uint32_t code;
        const char* category;
        std::string name;
    } cases[] = {
        {FourCharCode("Wdth"), "key", "keyWidth"},
        {FourCharCode("Chnl"), "class", "classChannel"},
        {FourCharCode("Chnl"), "key", "keyChannel"},
        {FourCharCode("Chnl"), "type", "typeChannel"},
        {FourCharCode("Chnl"), "enum", "enumChannel"},
        {FourCharCode("Enmr"), "form", "formEnumerated"},
        {FourCharCode("#Pxl"), "unit", "unitPixels"},
        // A printable code is never asked of the host, whose string for it is "width".
        {FourCharCode("Wdth"), "class", "'Wdth'"},
        {FourCharCode("Zq9!"), "key", "'Zq9!'"},
        {platform::StringIDToTypeID("buildNumber"), "key", "buildNumber"},
        // The dialog options lead the table; the host has no string for them.
        {2, "Dialog", "plugInDialogSilent"},
        {0, "Dialog", "plugInDialogDontDisplay"},
        // The highest run-time identifier, never handed out.
        {0x2020201F, "key", std::string("'   \x1f'")},
    };
    // CodeText in the failure message shows which code failed.
    for (const auto& c : cases)
        EXPECT_EQ(LongToStr(c.code, c.category), c.name)
            << platform::CodeText(c.code) << " as " << c.category;
}

// Each line reads indent, key name, "(type)", " = " and the value. Unit floats add the unit's
// name. Objects, lists and specifiers print a header, then their contents two spaces deeper. A
// type the dump cannot read is starred and has no value.
TEST_F(DumpTest, EveryValueTypeHasItsLine)
{
    const struct {
        const char* json;
        Lines lines;
    } cases[] = {
        {R"({"Wdth": {"long": 3}})", {"  keyWidth(typeInteger) = 3"}},
        {R"({"Scl ": {"doub": 0.25}})", {"  keyScale(typeFloat) = 0.25"}},
        {R"({"Opct": {"UntF": ["#Prc", 50]}})", {"  keyOpacity(typeUnitFloat) = 50 unitPercent"}},
        {R"({"Nm  ": {"TEXT": "Edge Mask"}})", {"  keyName(typeChar) = Edge Mask"}},
        {R"({"Vsbl": {"bool": false}})", {"  keyVisible(typeBoolean) = false"}},
        {R"({"MkVs": {"bool": true}})", {"  keyMakeVisible(typeBoolean) = true"}},
        // The value's name comes before its enumeration type's.
        {R"({"Md  ": {"enum": ["BlnM", "Mltp"]}})",
            {"  keyMode(typeEnumerated) = enumMultiply typeBlendMode"}},
        {R"({"Md  ": {"enum": ["Qqqq", "Zzzz"]}})", {"  keyMode(typeEnumerated) = 'Zzzz' 'Qqqq'"}},
        {R"({"In  ": {"alis": "/tmp/picture.ora"}})", {"  keyIn(typeAlias) = /tmp/picture.ora"}},
        {R"({"T   ": {"Objc": ["Lyr ", {"Nm  ": {"TEXT": "Inner"}, "Opct": {"UntF": ["#Prc", 80]}}]}})",
            {"  keyTo(typeObject) classLayer", "    keyName(typeChar) = Inner",
                "    keyOpacity(typeUnitFloat) = 80 unitPercent"}},
        {R"({"T   ": {"Objc": ["Lyr ", {"Clr ": {"Objc": ["RGBC", {"Rd  ": {"doub": 255}}]}}]}})",
            {"  keyTo(typeObject) classLayer", "    keyColor(typeObject) classRGBColor",
                "      keyRed(typeFloat) = 255"}},
        {R"({"Mtrx": {"VlLs": [{"long": 1}, {"long": 2}]}})",
            {"  keyMatrix(typeValueList)", "    (typeInteger) = 1", "    (typeInteger) = 2"}},
        {R"({"null": {"obj ": [{"indx": ["Lyr ", 2]}, {"indx": ["Dcmn", 1]}]}})",
            {"  keyNull(typeObjectSpecifier)", "    classLayer(formIndex) = 2",
                "    classDocument(formIndex) = 1"}},
        // Types the dump does not read.
        {R"({"TMd ": {"type": "RGBM"}})", {"  keyTargetModedesc(**typeType**)"}},
        {R"({"Msge": {"tdta": "0102"}})", {"  keyMessagedesc(**typeRawData**)"}},
        // Keys in the order they were put, named by the host or by their code.
        {R"({"Hght": {"long": 2}, "buildNumber": {"TEXT": "7"}, "Xyzw": {"long": -1}})",
            {"  keyHeight(typeInteger) = 2", "  buildNumber(typeChar) = 7", "  'Xyzw'(typeInteger) = -1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescriptorLines(c.json), c.lines) << c.json;
}

// List elements have no key, so each line starts at "(type)". An unread type is printed as
// "list(**...**)", and the element after it is still dumped.
TEST_F(DumpTest, EveryListElementTypeHasItsLine)
{
    const Lines lines = ListLines(R"([{"long": 7}, {"doub": 2.5}, {"UntF": ["#Pxl", 4]}, {"TEXT": "two"},
        {"bool": true}, {"enum": ["Ordn", "Trgt"]}, {"alis": "/tmp/a.ora"},
        {"Objc": ["Pnt ", {"Hrzn": {"doub": 1}}]}, {"VlLs": [{"long": 5}]}, {"obj ": [{"Clss": "Dcmn"}]},
        {"type": "Lyr "}, {"long": 8}])");
    const Lines expected = {
        "  (typeInteger) = 7",
        "  (typeFloat) = 2.5",
        "  (typeUnitFloat) = 4 unitPixels",
        "  (typeChar) = two",
        "  (typeBoolean) = true",
        "  (typeEnumerated) = enumTarget typeOrdinal",
        "  (typeAlias) = /tmp/a.ora",
        "  (typeObject) classPoint",
        "    keyHorizontal(typeFloat) = 1",
        "  (typeValueList)",
        "    (typeInteger) = 5",
        "  (typeObjectSpecifier)",
        "    classDocument(formClass) = classDocument",
        "  list(**typeType**)",
        "  (typeInteger) = 8",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(DumpTest, EveryReferenceFormHasItsLine)
{
    // A class element whose form is changed to an unknown code, to reach the dump's fallback line.
    platform::ReferenceElement unknownForm = platform::ClassElement(FourCharCode("Lyr "));
    unknownForm.form = FourCharCode("Xtra");
    const struct {
        platform::ReferenceElement element;
        std::string line;
    } cases[] = {
        {platform::ClassElement(FourCharCode("Dcmn")), "  classDocument(formClass) = classDocument"},
        {platform::EnumeratedElement(FourCharCode("Lyr "), FourCharCode("Ordn"), FourCharCode("Trgt")),
            "  classLayer(formEnumerated) = enumTarget typeOrdinal"},
        {platform::IdentifierElement(FourCharCode("Dcmn"), 7), "  classDocument(formIdentifier) = 7"},
        {platform::IndexElement(FourCharCode("Chnl"), 2), "  classChannel(formIndex) = 2"},
        {platform::NameElement(FourCharCode("Lyr "), "Edge"), "  classLayer(formName) = Edge"},
        {platform::PropertyElement(FourCharCode("Prpr"), FourCharCode("Bckg")),
            "  classProperty(formProperty) = keyBackground"},
        {platform::OffsetElement(FourCharCode("Lyr "), -1), "  classLayer(formOffset) = -1"},
        {unknownForm, "  ref(**'Xtra'**) classLayer"},
    };
    // The braces build a reference holding just this one element.
    for (const auto& c : cases)
        EXPECT_EQ(ReferenceLines({{c.element}}), Lines {c.line}) << c.line;
}

// Elements are listed innermost first, and the dump follows that order outward to the document.
TEST_F(DumpTest, AReferenceIsWalkedOutToItsOutermostContainer)
{
    EXPECT_EQ(ReferenceLines({{platform::NameElement(FourCharCode("Lyr "), "Edge"),
                  platform::IdentifierElement(FourCharCode("Dcmn"), 3)}}),
        (Lines {"  classLayer(formName) = Edge", "  classDocument(formIdentifier) = 3"}))
        << "one line per element, all at the same indent";
    EXPECT_EQ(ReferenceLines({{platform::PropertyElement(FourCharCode("Prpr"), FourCharCode("NmbL")),
                  platform::IndexElement(FourCharCode("Lyr "), 1),
                  platform::IndexElement(FourCharCode("Dcmn"), 2)}}),
        (Lines {"  classProperty(formProperty) = keyNumberOfLayers", "  classLayer(formIndex) = 1",
            "  classDocument(formIndex) = 2"}));
}

TEST_F(DumpTest, NothingIsLoggedWhenQuietOrGivenNothing)
{
    ActionDescriptor descriptor = platform::DescriptorFromJson(Json::parse(
        R"({"Wdth": {"long": 3}, "Mtrx": {"VlLs": [{"long": 1}]}, "null": {"obj ": [{"Clss": "Dcmn"}]}})"));
    {
        // A log made with false gathers nothing, even for a descriptor that would give several
        // lines.
        const CollectingLog quiet(false);
        DumpDescriptor(platform::ToHandle(&descriptor), "  ");
        EXPECT_TRUE(quiet.lines.empty());
    }
    const CollectingLog verbose(true);
    // Null handles log nothing at all, even to a verbose log.
    DumpDescriptor(nullptr, "  ");
    DumpList(nullptr, "  ");
    DumpReference(nullptr, "  ");
    EXPECT_TRUE(verbose.lines.empty());
}

} // namespace
