/*
 * Tests for converting action descriptors to JSON and back: the EveryKind builder fills a
 * descriptor with each value kind and reference form, and the round-trip test checks that
 * DescriptorFromJson rebuilds the same keys, types and JSON text. Other tests check that
 * address-like keys are written only for in-process use and refused on reading, that malformed
 * JSON raises DescriptorJsonError with a dotted path to the bad field, that nesting past 32 levels
 * of lists and objects is refused, and that very long keys are shortened in messages.
 */
#include "DescriptorJson.h"
#include "Terminology.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The parameter type accepts only string literals of exactly four characters plus their
// terminator, so a code of the wrong length fails to compile.
constexpr uint32_t C(const char (&code)[5])
{
    return FourCharCode(code);
}

// Every value kind and reference form.
ActionDescriptor EveryKind()
{
    const ActionReference reference {{
        ClassElement(C("Dcmn")),
        EnumeratedElement(C("Lyr "), C("Ordn"), C("Trgt")),
        IdentifierElement(C("Dcmn"), 7),
        IndexElement(C("Chnl"), 2),
        NameElement(C("SnpS"), "Image"),
        OffsetElement(C("Lyr "), -1),
        PropertyElement(C("Prpr"), StringIDToTypeID("colorSettings")),
    }};

    // One nested descriptor is reused as both a list element and an object value, covering objects
    // at two depths.
    ActionDescriptor nested;
    nested.Put(C("Rd  "), 255.0);
    ActionList list;
    list.values = {int32_t {1}, std::string("two"), ObjectValue {C("RGBC"), nested}};

    ActionDescriptor descriptor;
    descriptor.Put(C("Amnt"), int32_t {-3});
    descriptor.Put(C("Scl "), 0.5);
    descriptor.Put(C("Rds "), UnitFloat {C("#Pxl"), 1.25});
    descriptor.Put(C("Nm  "), std::string("Sharpen \"edges\""));
    descriptor.Put(C("CnsP"), true);
    descriptor.Put(C("Mtrx"), Boxed<ActionList>(list));
    descriptor.Put(C("T   "), ObjectValue {C("Lyr "), nested});
    descriptor.Put(C("Md  "), Enumerated {C("BlnM"), StringIDToTypeID("linearLight")});
    // The reference is stored under "null", the key the round-trip test reads it back from.
    descriptor.Put(C("null"), reference);
    descriptor.Put(C("TMd "), ClassValue {C("RGBM")});
    descriptor.Put(C("In  "), AliasValue {"/tmp/out.psd"});
    descriptor.Put(StringIDToTypeID("rawBytes"), RawData {{0x00, 0x7f, 0xff}});
    return descriptor;
}

TEST(DescriptorJsonTest, EveryValueKindRoundTrips)
{
    const ActionDescriptor original = EveryKind();
    const Json json = DescriptorToJson(original);
    // Dumping to text and parsing again makes the round trip pass through the JSON text form, not
    // only the in-memory tree.
    const ActionDescriptor back = DescriptorFromJson(Json::parse(json.dump()));
    EXPECT_EQ(DescriptorToJson(back), json);
    ASSERT_EQ(back.entries.size(), original.entries.size());
    // Keys and value types are compared entry by entry, so the order of entries must also survive.
    for (std::size_t i = 0; i < back.entries.size(); ++i) {
        EXPECT_EQ(back.entries[i].first, original.entries[i].first);
        EXPECT_EQ(TypeOf(back.entries[i].second), TypeOf(original.entries[i].second));
    }
    // Element 4 is the name element, the fifth one placed in the reference.
    EXPECT_EQ(back.Get<ActionReference>(C("null"))->elements.at(4).name, "Image");
    EXPECT_EQ(json["Md  "]["enum"][1], "linearLight") << "run-time identifiers are written by string";
}

TEST(DescriptorJsonTest, AddressKeysStayInTheProcess)
{
    ActionDescriptor descriptor;
    // Only the string entry is written in the default use; the two raw-data entries are written
    // only for in-process use.
    descriptor.Put(C("VRMd"), std::string("Vireo Palette 2"));
    descriptor.Put(C("VRDt"), RawData {std::vector<uint8_t>(8, 0x11)});
    descriptor.Put(StringIDToTypeID("GetModuleData"), RawData {std::vector<uint8_t>(8, 0x22)});
    EXPECT_EQ(DescriptorToJson(descriptor).size(), 1u) << "addresses are not written to files";
    EXPECT_EQ(DescriptorToJson(descriptor, JsonUse::Process).size(), 3u);

    // Each key is placed inside a nested object, so the refusal must hold below the top level and
    // its path must name the object's element 1, the descriptor.
    for (const char* key : {"VRDt", "GetModuleData", "CallbackData"}) {
        const Json json = {{"T   ", {{"Objc", {"null", {{key, {{"tdta", "0011223344556677"}}}}}}}}};
        try {
            DescriptorFromJson(json);
            ADD_FAILURE() << key << " was read from a file";
        } catch (const DescriptorJsonError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("descriptor.T   .Objc[1].") + key),
                std::string::npos)
                << error.what();
        }
    }
}

TEST(DescriptorJsonTest, BadJsonNamesTheField)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Wdth": {"UntF": ["#Pxl"]}})", "descriptor.Wdth.UntF: must be an array of 2 elements"},
        {R"({"Wdth": {"long": 1.5}})", "descriptor.Wdth.long: must be an integer"},
        {R"({"Wdth": {"long": 4294967296}})", "descriptor.Wdth.long: is out of range"},
        {R"({"Wdth": {"GlbO": 1}})", "descriptor.Wdth: unknown type tag \"GlbO\""},
        {R"({"Wdth": {"long": 1, "doub": 2}})", "descriptor.Wdth: must be an object with one type tag"},
        {R"({"null": {"obj ": [{"Idnx": ["Lyr ", 1]}]}})", "descriptor.null.obj [0]: unknown reference form"},
        {R"({"d": {"tdta": "0g"}})", "descriptor.d.tdta: must hold whole hexadecimal bytes"},
        {R"([1, 2])", "descriptor: must be an object"},
    };
    for (const auto& [text, message] : cases) {
        try {
            DescriptorFromJson(Json::parse(text));
            ADD_FAILURE() << text << " was accepted";
        } catch (const DescriptorJsonError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

// Objects within lists within objects, `levels` deep, with a number at the bottom.
Json Nested(int levels)
{
    std::string text;
    for (int level = 0; level < levels; ++level)
        text += R"({"Lst ": {"VlLs": [{"Objc": ["null", )";
    text += R"({"Wdth": {"long": 1}})";
    // Each closing string matches one opening string in reverse order.
    for (int level = 0; level < levels; ++level)
        text += "]}]}}";
    return Json::parse(text);
}

TEST(DescriptorJsonTest, NestingIsBoundedWithAClearMessage)
{
    // Each level is a list and an object: 16 levels are 32 of lists and objects.
    EXPECT_NO_THROW(DescriptorFromJson(Nested(16)));
    // 17 is the first depth refused; 8000 checks that a very deep input still fails with the same
    // message.
    for (const int levels : {17, 8000}) {
        try {
            DescriptorFromJson(Nested(levels));
            ADD_FAILURE() << levels << " levels were accepted";
        } catch (const DescriptorJsonError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("lists and objects are nested more than 32 levels deep"), std::string::npos)
                << message.substr(0, 500);
            // The message must begin with the path down to where the limit was crossed; only the
            // first 500 characters are printed on failure to keep the output short.
            EXPECT_EQ(message.find("descriptor.Lst .VlLs[0].Objc[1].Lst .VlLs[0]"), 0u) << message.substr(0, 500);
        }
    }
}

TEST(DescriptorJsonTest, KeysAndTagsInMessagesAreCutToALine)
{
    // A key of a million bytes: "x" and then "é" (two bytes each), whose value is refused.
    std::string key = "x";
    for (int i = 0; i < 499999; ++i)
        key += "\xC3\xA9";
    // The first case puts the long key in the path, the second uses it as a type tag; both
    // messages must stay under 200 bytes.
    const std::pair<Json, std::string> cases[] = {
        {Json {{key, {{"long", 1.5}}}}, "... (999999 bytes).long: must be an integer"},
        {Json {{"Wdth", {{key, 1}}}}, "descriptor.Wdth: unknown type tag \""},
    };
    for (const auto& [json, message] : cases) {
        try {
            DescriptorFromJson(json);
            ADD_FAILURE() << "accepted";
        } catch (const DescriptorJsonError& error) {
            const std::string text = error.what();
            EXPECT_LT(text.size(), 200u) << text.substr(0, 300);
            EXPECT_NE(text.find(message), std::string::npos) << text.substr(0, 300);
            // Cut between characters: byte 80 is the second of an "é", so the first 79 bytes stay.
            EXPECT_NE(text.find(key.substr(0, 79) + "... (999999 bytes)"), std::string::npos) << text.substr(0, 300);
        }
    }
}

} // namespace
} // namespace platform
