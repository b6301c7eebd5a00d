/*
 * Tests descriptor parsing. Hand-written descriptor bytes are wrapped in a file of one set and one
 * step through ParseStepDescriptor, and the parsed tree is read back with StepDescriptor. A
 * descriptor starts with its class's display name, class ID and item count. Each item then gives a
 * key and a four-character type tag. The cases cover key forms, type items, aliases, unknown tags,
 * deep nesting and truncation, and any fault fails the whole file.
 */
#include "Descriptor.h"
#include "StoredImage.h"

#include <gtest/gtest.h>

namespace {

// The descriptor of the only step of a parsed file.
const Descriptor* StepDescriptor(const ActionFile& file)
{
    // Indexes without checks, so it is called only after a successful parse of an image holding
    // one set with one step.
    return file.sets[0]->steps[0]->descriptor.get();
}

ImageWriter DescriptorHeader(int32_t itemCount)
{
    ImageWriter image;
    image.Unicode("Display").StringOrID("null").Int(itemCount);
    return image;
}

TEST(DescriptorTest, AnEmptyDescriptorParses)
{
    ActionFile file;
    ASSERT_TRUE(ParseStepDescriptor(file, DescriptorHeader(0)));
    const Descriptor* descriptor = StepDescriptor(file);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->className, "Display");
    EXPECT_EQ(descriptor->classID, "null");
    EXPECT_EQ(descriptor->items.Count(), 0);
}

TEST(DescriptorTest, KeysAreCodesOrStringIdentifiers)
{
    ImageWriter image = DescriptorHeader(2);
    // The first key is written as a zero length followed by a four-character code, and the second
    // as a length with its characters. Both end up as plain text in key.
    image.Int(0).ID("Amnt").ID("long").Int(150);
    image
        .String("radius2") // length 7, then the characters
        .ID("doub")
        .Double(0.75);
    ActionFile file;
    ASSERT_TRUE(ParseStepDescriptor(file, image));
    const Descriptor* descriptor = StepDescriptor(file);
    ASSERT_EQ(descriptor->items.Count(), 2);
    EXPECT_EQ(descriptor->items[0]->key, "Amnt");
    // The static casts rely on the tag order written above. A parser that built another item type
    // would make these reads meaningless instead of failing.
    EXPECT_EQ(static_cast<Itemlong*>(descriptor->items[0])->value, 150);
    EXPECT_EQ(descriptor->items[1]->key, "radius2");
    EXPECT_EQ(static_cast<Itemdoub*>(descriptor->items[1])->value, 0.75);
}

TEST(DescriptorTest, TypeItemsKeepTheirClassAndDropTheDisplayName)
{
    ImageWriter image = DescriptorHeader(1);
    // The Unicode display name is read but not kept, so className stays empty while the class ID
    // is stored.
    image.StringOrID("Clr ").ID("type").Unicode("RGB Color").StringOrID("RGBC");
    ActionFile file;
    ASSERT_TRUE(ParseStepDescriptor(file, image));
    const auto* type = static_cast<const Itemtype*>(StepDescriptor(file)->items[0]);
    EXPECT_EQ(type->itemType, itemClass);
    EXPECT_EQ(type->classID, "RGBC");
    EXPECT_EQ(type->className, "");
}

TEST(DescriptorTest, AliasesParseInADescriptorButNotInAList)
{
    ImageWriter direct = DescriptorHeader(1);
    direct.StringOrID("Path").ID("alis").Int(3).Byte(1).Byte(2).Byte(3);
    ActionFile file;
    ASSERT_TRUE(ParseStepDescriptor(file, direct));
    EXPECT_EQ(static_cast<const Itemalis*>(StepDescriptor(file)->items[0])->data,
        (std::vector<unsigned char> {1, 2, 3}));

    ImageWriter listed = DescriptorHeader(1);
    // Items inside a list carry a tag and value but no key, so the alias tag follows the list
    // count directly. An alias there fails the whole file.
    listed.StringOrID("List").ID("VlLs").Int(1).ID("alis").Int(1).Byte(9);
    ActionFile rejected;
    EXPECT_FALSE(ParseStepDescriptor(rejected, listed));
}

TEST(DescriptorTest, UnknownTagsRejectTheWholeFile)
{
    ImageWriter unknownItem = DescriptorHeader(1);
    unknownItem.StringOrID("glob").ID("GlbO").Int(0);
    ImageWriter unknownForm = DescriptorHeader(1);
    unknownForm.StringOrID("null").ID("obj ").Int(1).ID("Idnt").Unicode("").StringOrID("Lyr ").Int(4);
    ImageWriter unknownInList = DescriptorHeader(1);
    unknownInList.StringOrID("List").ID("VlLs").Int(2).ID("long").Int(1).ID("tdta").Int(0);
    ImageWriter wrongCaseTag = DescriptorHeader(1);
    // A tag that differs from a known one only in letter case is treated as unknown.
    wrongCaseTag.StringOrID("Nm  ").ID("text").Unicode("x");

    for (const ImageWriter* image : {&unknownItem, &unknownForm, &unknownInList, &wrongCaseTag}) {
        ActionFile file;
        EXPECT_FALSE(ParseStepDescriptor(file, *image));
    }
}

TEST(DescriptorTest, NestedObjectsParseToAnyDepth)
{
    const int depth = 40;
    ImageWriter image = DescriptorHeader(1);
    image.StringOrID("List").ID("VlLs").Int(1);
    // Each level writes an Objc item whose descriptor announces one item keyed "Inner", so the
    // next Objc is that item. The innermost item is the long written after the loop.
    for (int level = 0; level < depth; ++level)
        image.ID("Objc")
            .Unicode("Level")
            .StringOrID("lvl" + std::to_string(level))
            .Int(1)
            .StringOrID("Inner");
    image.ID("long").Int(42);

    ActionFile file;
    ASSERT_TRUE(ParseStepDescriptor(file, image));
    const auto* list = static_cast<const ItemVlLs*>(StepDescriptor(file)->items[0]);
    const DescriptorItem* item = list->items[0];
    // Walks down the same chain, checking at each level the class ID and the key of the item
    // inside.
    for (int level = 0; level < depth; ++level) {
        ASSERT_EQ(item->itemType, itemObject);
        const Descriptor* nested = static_cast<const ItemObjc*>(item)->descriptor.get();
        EXPECT_EQ(nested->classID, "lvl" + std::to_string(level));
        item = nested->items[0];
        EXPECT_EQ(item->key, "Inner");
    }
    EXPECT_EQ(static_cast<const Itemlong*>(item)->value, 42);
}

TEST(DescriptorTest, ATruncatedNestedItemFailsTheFile)
{
    ImageWriter image = DescriptorHeader(2);
    image.StringOrID("T   ").ID("Objc").Unicode("").StringOrID("Lyr ").Int(1);
    image.StringOrID("Opct").ID("UntF").ID("#Prc"); // the double is missing
    ActionFile file;
    // The Opct item lies inside the nested object, which announces one item, so the truncation is
    // two levels down and must still fail the file.
    EXPECT_FALSE(ParseStepDescriptor(file, image));
}

} // namespace
