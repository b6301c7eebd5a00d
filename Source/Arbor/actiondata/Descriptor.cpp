/*
 * Builds a step's parameter tree from an ActionFileReader. Descriptor::Parse reads the class name
 * and identifier, then a counted run of keyed items. Each item's type tag picks a subclass through
 * NewDescriptorItem, and that subclass's Parse reads the value; it may recurse into nested
 * descriptors (ItemObjc), unkeyed lists (ItemVlLs) or reference elements (Itemobj). ParseItem and
 * ParseReferenceItem turn a ReadFailure into null, and ParseElements stops at the first null, so a
 * failed item anywhere in the tree ends the top Descriptor::Parse with false.
 */
#include "Descriptor.h"

#include "ActionFileReader.h"

namespace {

// Reads an item's key (when keyed), type tag and value. Any failure, a read failure
// included, destroys the item and answers null; lists may not hold aliases.
DescriptorItem* ParseItem(ActionFileReader* reader, bool keyed)
{
    try {
        // The key comes before the type tag in the stream, so it must be read first even though
        // the item does not exist yet.
        std::string key = keyed ? reader->GetStringOrID() : std::string();
        const int32_t type = ItemTypeForTag(reader->GetID());
        // Every index from 0 to 10 has a case in NewDescriptorItem, so rejecting -1 here means
        // item below is never null.
        if (type < 0 || (!keyed && type == itemAlias))
            return nullptr;
        std::unique_ptr<DescriptorItem> item = NewDescriptorItem(type);
        item->key = std::move(key);
        // Ownership passes to the caller only on success; on false, the unique_ptr destroys the
        // half-read item.
        return item->Parse(reader) ? item.release() : nullptr;
    } catch (const ReadFailure&) {
        return nullptr;
    }
}

// Reads a count, then that many elements with parseOne, appending each; false at the
// first element that fails.
template <typename Element, typename ParseOne>
bool ParseElements(ActionFileReader* reader, PtrArray<Element>& elements, ParseOne parseOne)
{
    // A count of zero or below reads nothing and succeeds.
    const int32_t count = reader->GetInt();
    for (int32_t i = 0; i < count; ++i) {
        Element* element = parseOne();
        if (element == nullptr)
            return false;
        elements.Add(element);
    }
    return true;
}

} // namespace

int32_t ItemTypeForTag(const std::string& tag)
{
    return IndexOfTag(kItemTypeTags, tag);
}

std::unique_ptr<DescriptorItem> NewDescriptorItem(int32_t itemType)
{
    switch (itemType) {
    case itemAlias: return std::make_unique<Itemalis>();
    case itemBoolean: return std::make_unique<Itembool>();
    case itemDouble: return std::make_unique<Itemdoub>();
    case itemEnumerated: return std::make_unique<Itemenum>();
    case itemInteger: return std::make_unique<Itemlong>();
    case itemReference: return std::make_unique<Itemobj>();
    case itemObject: return std::make_unique<ItemObjc>();
    case itemText: return std::make_unique<ItemTEXT>();
    case itemClass: return std::make_unique<Itemtype>();
    case itemUnitFloat: return std::make_unique<ItemUntF>();
    case itemList: return std::make_unique<ItemVlLs>();
    default: return nullptr;
    }
}

bool Descriptor::Parse(ActionFileReader* reader)
{
    className = reader->GetUnicodeString();
    classID = reader->GetStringOrID();
    // A ReadFailure from the two reads above reaches the caller, except in a nested descriptor,
    // where the enclosing ParseItem catches it.
    return ParseElements(reader, items, [&] { return ParseDescriptorItem(reader); });
}

DescriptorItem* Descriptor::ParseDescriptorItem(ActionFileReader* reader)
{
    return ParseItem(reader, true);
}

DescriptorItem* ItemVlLs::ParseDescriptorItem(ActionFileReader* reader)
{
    return ParseItem(reader, false);
}

bool Itemalis::Parse(ActionFileReader* reader)
{
    // The length comes first as an int, then that many raw bytes.
    data = reader->GetRaw(reader->GetInt());
    return true;
}

bool Itembool::Parse(ActionFileReader* reader)
{
    // Any nonzero byte counts as true.
    value = reader->GetByte() != 0;
    return true;
}

bool Itemdoub::Parse(ActionFileReader* reader)
{
    value = reader->GetDouble();
    return true;
}

bool Itemenum::Parse(ActionFileReader* reader)
{
    enumType = reader->GetStringOrID();
    value = reader->GetStringOrID();
    return true;
}

bool Itemlong::Parse(ActionFileReader* reader)
{
    value = reader->GetInt();
    return true;
}

bool Itemobj::Parse(ActionFileReader* reader)
{
    return ParseElements(reader, references, [&] { return ParseReferenceItem(reader); });
}

RefItem* Itemobj::ParseReferenceItem(ActionFileReader* reader)
{
    try {
        // An unknown form tag gives -1, for which NewRefItem answers null, and that fails the
        // element.
        std::unique_ptr<RefItem> element = NewRefItem(RefFormForTag(reader->GetID()));
        return element != nullptr && element->Parse(reader) ? element.release() : nullptr;
    } catch (const ReadFailure&) {
        return nullptr;
    }
}

bool ItemObjc::Parse(ActionFileReader* reader)
{
    descriptor = std::make_unique<Descriptor>();
    // On failure the partly filled descriptor is reset, so a failed item keeps no partial tree.
    if (descriptor->Parse(reader))
        return true;
    descriptor.reset();
    return false;
}

bool ItemTEXT::Parse(ActionFileReader* reader)
{
    value = reader->GetUnicodeString();
    return true;
}

bool Itemtype::Parse(ActionFileReader* reader)
{
    reader->GetUnicodeString(); // the display name is never used
    classID = reader->GetStringOrID();
    return true;
}

bool ItemUntF::Parse(ActionFileReader* reader)
{
    // The unit is a four-character ID that comes before the double.
    unit = reader->GetID();
    value = reader->GetDouble();
    return true;
}

bool ItemVlLs::Parse(ActionFileReader* reader)
{
    // This uses ItemVlLs::ParseDescriptorItem, so elements are read without keys.
    return ParseElements(reader, items, [&] { return ParseDescriptorItem(reader); });
}
