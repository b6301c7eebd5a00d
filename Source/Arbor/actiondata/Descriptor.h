// A step's parameters: a class identifier and keyed, typed items, which may nest
// descriptors, lists and references. Identifiers are kept as read (a four-character
// code or a longer string identifier) and converted only when played.
#pragma once

#include "Arrays.h"
#include "Reference.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ActionFileReader;
class DescriptorItem;

enum DescriptorItemType : int32_t {
    itemAlias = 0,
    itemBoolean = 1,
    itemDouble = 2,
    itemEnumerated = 3,
    itemInteger = 4,
    itemReference = 5,
    itemObject = 6,
    itemText = 7,
    itemClass = 8,
    itemUnitFloat = 9,
    itemList = 10,
};

// The four-character type tag of each DescriptorItemType, indexed by it.
inline constexpr const char* kItemTypeTags[]
    = {"alis", "bool", "doub", "enum", "long", "obj ", "Objc", "TEXT", "type", "UntF", "VlLs"};

// The item type with the given tag, or -1.
int32_t ItemTypeForTag(const std::string& tag);

class Descriptor {
public:
    bool Parse(ActionFileReader* reader);
    // One keyed item; null on failure.
    DescriptorItem* ParseDescriptorItem(ActionFileReader* reader);

    std::string className;
    std::string classID;
    PtrArray<DescriptorItem> items;
};

class DescriptorItem {
public:
    explicit DescriptorItem(int32_t itemType)
        : itemType(itemType)
    {
    }
    virtual ~DescriptorItem() = default;
    // Reads the value that follows the type tag.
    virtual bool Parse(ActionFileReader* reader) = 0;

    int32_t itemType;
    std::string key; // empty for the elements of a list
};

// A new, unparsed item of the given type; null for an unknown type.
std::unique_ptr<DescriptorItem> NewDescriptorItem(int32_t itemType);

class Itemalis : public DescriptorItem {
public:
    Itemalis()
        : DescriptorItem(itemAlias)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    std::vector<unsigned char> data;
};

class Itembool : public DescriptorItem {
public:
    Itembool()
        : DescriptorItem(itemBoolean)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    bool value = false;
};

class Itemdoub : public DescriptorItem {
public:
    Itemdoub()
        : DescriptorItem(itemDouble)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    double value = 0;
};

class Itemenum : public DescriptorItem {
public:
    Itemenum()
        : DescriptorItem(itemEnumerated)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    std::string enumType;
    std::string value;
};

class Itemlong : public DescriptorItem {
public:
    Itemlong()
        : DescriptorItem(itemInteger)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    int32_t value = 0;
};

class Itemobj : public DescriptorItem {
public:
    Itemobj()
        : DescriptorItem(itemReference)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    // One reference element; null on failure.
    RefItem* ParseReferenceItem(ActionFileReader* reader);
    PtrArray<RefItem> references; // in the order they are added to the host reference
};

class ItemObjc : public DescriptorItem {
public:
    ItemObjc()
        : DescriptorItem(itemObject)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    std::unique_ptr<Descriptor> descriptor;
};

class ItemTEXT : public DescriptorItem {
public:
    ItemTEXT()
        : DescriptorItem(itemText)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    std::string value;
};

class Itemtype : public DescriptorItem {
public:
    Itemtype()
        : DescriptorItem(itemClass)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    std::string className; // display name: read, stored empty
    std::string classID;
};

class ItemUntF : public DescriptorItem {
public:
    ItemUntF()
        : DescriptorItem(itemUnitFloat)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    std::string unit;
    double value = 0;
};

class ItemVlLs : public DescriptorItem {
public:
    ItemVlLs()
        : DescriptorItem(itemList)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    // One element without a key; null on failure.
    DescriptorItem* ParseDescriptorItem(ActionFileReader* reader);
    PtrArray<DescriptorItem> items;
};
