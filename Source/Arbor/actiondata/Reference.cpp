/*
 * Reads the elements of a reference. NewRefItem maps a form index to its subclass. Each subclass's
 * Parse first reads the shared display name and class identifier through ParseClass, then the one
 * value of its own form. Every Parse here answers true.
 */
#include "Reference.h"

#include "ActionFileReader.h"

int32_t RefFormForTag(const std::string& tag)
{
    return IndexOfTag(kRefFormTags, tag);
}

std::unique_ptr<RefItem> NewRefItem(int32_t form)
{
    switch (form) {
    case refClass: return std::make_unique<RefClss>();
    case refEnumerated: return std::make_unique<RefEnmr>();
    case refIndex: return std::make_unique<Refindx>();
    case refName: return std::make_unique<Refname>();
    case refProperty: return std::make_unique<Refprop>();
    case refOffset: return std::make_unique<Refrele>();
    // The -1 from RefFormForTag ends here, as does any index past refOffset.
    default: return nullptr;
    }
}

void RefItem::ParseClass(ActionFileReader* reader)
{
    // The name must still be read to move the reader past it to the identifier.
    reader->GetUnicodeString(); // the display name is never used
    classID = reader->GetStringOrID();
}

bool RefClss::Parse(ActionFileReader* reader)
{
    ParseClass(reader);
    return true;
}

bool RefEnmr::Parse(ActionFileReader* reader)
{
    ParseClass(reader);
    // The enumerated form adds an enum type and then a value after the class part, in that order.
    enumType = reader->GetStringOrID();
    value = reader->GetStringOrID();
    return true;
}

bool Refindx::Parse(ActionFileReader* reader)
{
    ParseClass(reader);
    index = reader->GetInt();
    return true;
}

bool Refname::Parse(ActionFileReader* reader)
{
    ParseClass(reader);
    name = reader->GetUnicodeString();
    return true;
}

bool Refprop::Parse(ActionFileReader* reader)
{
    ParseClass(reader);
    key = reader->GetStringOrID();
    return true;
}

bool Refrele::Parse(ActionFileReader* reader)
{
    ParseClass(reader);
    offset = reader->GetInt();
    return true;
}
