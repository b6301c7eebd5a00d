// The sample module is compiled into this test program at build time; parsing its
// tables with the engine's reader must give back exactly what its sources say.
#include "ActionModel.h"
#include "Decoder.h"
#include "ModuleSeeds.h"
#include "ModuleTables.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using Json = nlohmann::ordered_json;

Json Source(const std::string& name)
{
    // SAMPLE_DIR is supplied to the build and names the folder holding the sample module's
    // sources.
    std::ifstream in(std::string(SAMPLE_DIR) + "/" + name);
    return Json::parse(in);
}

// The value of an item or reference element: its one member besides "key".
std::pair<std::string, Json> Tagged(const Json& object)
{
    // Returns the first member whose name is not "key"; ordered_json keeps document order, so a
    // stray extra member after the tag is ignored here.
    for (const auto& member : object.items()) {
        if (member.key() != "key")
            return {member.key(), member.value()};
    }
    // A source with no tag records a failure and yields an empty tag and a null value.
    ADD_FAILURE() << "no tag in " << object.dump();
    return {};
}

void ExpectDescriptor(const Descriptor& model, const Json& source);

void ExpectReference(const RefItem& model, const Json& source)
{
    const auto [tag, value] = Tagged(source);
    SCOPED_TRACE(source.dump());
    // kRefFormTags maps the model's form number back to its source tag, so a form decoded wrongly
    // shows as a tag mismatch.
    EXPECT_EQ(kRefFormTags[model.form], tag);
    EXPECT_EQ(model.className, "");
    // A class reference holds just the class code, while every other form is an array whose
    // element 0 is the class.
    EXPECT_EQ(model.classID, tag == "Clss" ? value : value[0]);
    // Forms without a case here are checked only for their tag and class.
    switch (model.form) {
    case refEnumerated:
        EXPECT_EQ(static_cast<const RefEnmr&>(model).enumType, value[1]);
        EXPECT_EQ(static_cast<const RefEnmr&>(model).value, value[2]);
        break;
    case refIndex: EXPECT_EQ(static_cast<const Refindx&>(model).index, value[1]); break;
    case refName: EXPECT_EQ(static_cast<const Refname&>(model).name, value[1]); break;
    case refProperty: EXPECT_EQ(static_cast<const Refprop&>(model).key, value[1]); break;
    case refOffset: EXPECT_EQ(static_cast<const Refrele&>(model).offset, value[1]); break;
    }
}

// Spaces are dropped first, so "de ad" and "dead" both give the two bytes 0xDE and 0xAD; std::stoi
// throws on a non-hexadecimal pair.
std::vector<unsigned char> HexBytes(const std::string& text)
{
    std::vector<unsigned char> bytes;
    std::string digits;
    for (char c : text) {
        if (c != ' ')
            digits += c;
    }
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

template <typename Element, typename Check>
void ExpectElements(const PtrArray<Element>& model, const Json& source, Check check)
{
    // ASSERT returns from this helper on a count mismatch, so the loop never indexes past the end
    // of either side.
    ASSERT_EQ(model.Count(), static_cast<int>(source.size()));
    for (int i = 0; i < model.Count(); ++i)
        check(*model[i], source[i]);
}

void ExpectItem(const DescriptorItem& model, const Json& source)
{
    const auto [tag, value] = Tagged(source);
    SCOPED_TRACE(source.dump());
    EXPECT_EQ(kItemTypeTags[model.itemType], tag);
    // An item with no "key" member is expected to have an empty key, as list elements do.
    EXPECT_EQ(model.key, source.value("key", ""));
    switch (model.itemType) {
    case itemAlias: EXPECT_EQ(static_cast<const Itemalis&>(model).data, HexBytes(value)); break;
    case itemBoolean: EXPECT_EQ(static_cast<const Itembool&>(model).value, value); break;
    // The source number is converted to double so that a JSON integer such as 2 compares equal to
    // 2.0.
    case itemDouble: EXPECT_EQ(static_cast<const Itemdoub&>(model).value, value.get<double>()); break;
    case itemEnumerated:
        EXPECT_EQ(static_cast<const Itemenum&>(model).enumType, value[0]);
        EXPECT_EQ(static_cast<const Itemenum&>(model).value, value[1]);
        break;
    case itemInteger: EXPECT_EQ(static_cast<const Itemlong&>(model).value, value); break;
    case itemReference:
        // Reference and list items recurse through ExpectElements with the matching checker for
        // their elements.
        ExpectElements(static_cast<const Itemobj&>(model).references, value, ExpectReference);
        break;
    case itemObject: ExpectDescriptor(*static_cast<const ItemObjc&>(model).descriptor, value); break;
    case itemText: EXPECT_EQ(static_cast<const ItemTEXT&>(model).value, value); break;
    case itemClass:
        EXPECT_EQ(static_cast<const Itemtype&>(model).classID, value);
        EXPECT_EQ(static_cast<const Itemtype&>(model).className, "");
        break;
    case itemUnitFloat:
        EXPECT_EQ(static_cast<const ItemUntF&>(model).unit, value[0]);
        EXPECT_EQ(static_cast<const ItemUntF&>(model).value, value[1].get<double>());
        break;
    case itemList: ExpectElements(static_cast<const ItemVlLs&>(model).items, value, ExpectItem); break;
    default: ADD_FAILURE() << "unknown item type " << model.itemType;
    }
}

void ExpectDescriptor(const Descriptor& model, const Json& source)
{
    // An absent className is expected to be empty and an absent classID to read "null"; an absent
    // items member counts as no items.
    EXPECT_EQ(model.className, source.value("className", ""));
    EXPECT_EQ(model.classID, source.value("classID", "null"));
    ExpectElements(model.items, source.value("items", Json::array()), ExpectItem);
}

void ExpectStep(const Action& model, const Json& source)
{
    SCOPED_TRACE(source["event"].get<std::string>());
    EXPECT_EQ(model.eventName, source["event"]);
    // A step without a displayName is expected to show its event name; the remaining flags default
    // to false, enabled to true and dialogOptions to 0.
    EXPECT_EQ(model.displayName, source.value("displayName", source["event"].get<std::string>()));
    EXPECT_EQ(model.expanded, source.value("expanded", false));
    EXPECT_EQ(model.enabled, source.value("enabled", true));
    EXPECT_EQ(model.withDialog, source.value("withDialog", false));
    EXPECT_EQ(model.dialogOptions, source.value("dialogOptions", 0));
    // The model has a descriptor exactly when the source names one, which also keeps the lookup
    // below from reaching a missing member.
    ASSERT_EQ(model.descriptor != nullptr, source.contains("descriptor"));
    if (model.descriptor)
        ExpectDescriptor(*model.descriptor, source["descriptor"]);
}

void ExpectSet(const ActionSet& model, const Json& source)
{
    SCOPED_TRACE(source["name"].get<std::string>());
    EXPECT_EQ(model.name, source["name"]);
    EXPECT_EQ(model.index, source.value("index", 0));
    EXPECT_EQ(model.shiftKey, source.value("shiftKey", false));
    EXPECT_EQ(model.commandKey, source.value("commandKey", false));
    EXPECT_EQ(model.colorIndex, source.value("colorIndex", 0));
    EXPECT_EQ(model.expanded, source.value("expanded", false));
    ExpectElements(model.steps, source["steps"], ExpectStep);
}

void ExpectFile(const ActionFile& model, const Json& source, const std::string& listedName)
{
    // The file name is compared with the name given by the caller, not with any name inside the
    // source file.
    EXPECT_EQ(model.name, listedName);
    EXPECT_EQ(model.expanded, source.value("expanded", false));
    ExpectElements(model.sets, source["sets"], ExpectSet);
}

std::vector<std::string> Lines(const unsigned char* block, unsigned char seed)
{
    Decoder decoder;
    // The seed must match the one the block was built with, or the strings will not decode.
    EXPECT_TRUE(decoder.Init(block, seed));
    std::vector<std::string> lines;
    // DecodeString yields lines until the block is exhausted, then an empty value ends the loop.
    while (auto line = decoder.DecodeString())
        lines.push_back(*line);
    return lines;
}

TEST(RoundTripTest, TablesFollowTheManifest)
{
    const Json manifest = Source("module.json");
    EXPECT_EQ(moduleType, manifest["moduleType"]);
    // ASSERT stops the test here on a count mismatch, so the loop below indexes only records
    // present on both sides.
    ASSERT_EQ(actionCount, static_cast<int32_t>(manifest["records"].size()));
    for (int32_t r = 0; r < actionCount; ++r) {
        const Json& record = manifest["records"][r];
        EXPECT_STREQ(actions[r].name, record["name"].get<std::string>().c_str());
        EXPECT_EQ(actions[r].reserved, 0);
        ASSERT_EQ(actions[r].actionConditionCount, static_cast<int32_t>(record["conditions"].size()));
        for (int32_t t = 0; t < actions[r].actionConditionCount; ++t)
            EXPECT_EQ(actions[r].actionConditions[t], record["conditions"][t]);
        EXPECT_EQ(actions[r].actionFileCount, static_cast<int32_t>(record["files"].size()));
    }
    // The states of the first two records are compared with fixed values rather than read from the
    // manifest.
    EXPECT_EQ(actions[0].state, 0x100);
    EXPECT_EQ(actions[1].state, 450);
}

TEST(RoundTripTest, EveryItemKindAndReferenceFormComesBack)
{
    ActionFile file;
    // Each record's first compiled file is parsed with the engine's reader and compared with the
    // sample source it was built from.
    ASSERT_TRUE(file.Parse(actions[0].actionFiles[0]));
    ExpectFile(file, Source("every-kind.json"), "Sample Edge Work");

    ActionFile plain;
    ASSERT_TRUE(plain.Parse(actions[1].actionFiles[0]));
    ExpectFile(plain, Source("plain.json"), "Sample Capture");
}

TEST(RoundTripTest, IdentityAndMessagesDecodeToTheirLines)
{
    const Json manifest = Source("module.json");
    EXPECT_EQ(Lines(moduleID, kIdentitySeed), manifest["identity"].get<std::vector<std::string>>());

    std::vector<std::string> expected;
    for (const Json& message : manifest["messages"]) {
        // Each message contributes four lines in this fixed order, so the decoded block is one
        // flat list.
        for (const char* field : {"module", "set", "effect", "text"})
            expected.push_back(message[field]);
    }
    EXPECT_EQ(Lines(messages, kMessagesSeed), expected);
}

} // namespace
