/*
 * Implements the descriptor's key lookup and the helpers that build reference elements. Each
 * element helper starts from Element, which sets only the form and the class, then fills the one
 * field its form uses; every other field keeps its default.
 */
#include "ActionValues.h"

#include <algorithm>

namespace platform {

DescriptorTypeID TypeOf(const ActionValue& value)
{
    static constexpr DescriptorTypeID kTypes[]
        = {typeInteger, typeFloat, typeUnitFloat, typeChar, typeBoolean, typeValueList, typeObject,
            typeEnumerated, typeObjectSpecifier, typeType, typeAlias, typeRawData};
    // The table follows the variant's alternative order, so index() picks the matching code. The
    // assertion checks only the count, so reordering the variant also means reordering this table.
    static_assert(std::size(kTypes) == std::variant_size_v<ActionValue>);
    return kTypes[value.index()];
}

namespace {

ReferenceElement Element(uint32_t form, uint32_t desiredClass)
{
    ReferenceElement element;
    element.form = form;
    element.desiredClass = desiredClass;
    return element;
}

} // namespace

ReferenceElement ClassElement(uint32_t desiredClass)
{
    return Element(formClass, desiredClass);
}

ReferenceElement EnumeratedElement(uint32_t desiredClass, uint32_t type, uint32_t value)
{
    ReferenceElement element = Element(formEnumerated, desiredClass);
    element.enumerated = {type, value};
    return element;
}

ReferenceElement IdentifierElement(uint32_t desiredClass, uint32_t identifier)
{
    ReferenceElement element = Element(formIdentifier, desiredClass);
    element.number = identifier;
    return element;
}

ReferenceElement IndexElement(uint32_t desiredClass, uint32_t index)
{
    ReferenceElement element = Element(formIndex, desiredClass);
    element.number = index;
    return element;
}

ReferenceElement NameElement(uint32_t desiredClass, std::string name)
{
    ReferenceElement element = Element(formName, desiredClass);
    element.name = std::move(name);
    return element;
}

ReferenceElement OffsetElement(uint32_t desiredClass, int32_t offset)
{
    ReferenceElement element = Element(formOffset, desiredClass);
    element.offset = offset;
    return element;
}

ReferenceElement PropertyElement(uint32_t desiredClass, uint32_t key)
{
    ReferenceElement element = Element(formProperty, desiredClass);
    element.property = key;
    return element;
}

void ActionDescriptor::Put(uint32_t key, ActionValue value)
{
    // A linear search keeps keys in the order first put: replacing a value keeps its position, and
    // only new keys are appended.
    for (auto& [existingKey, existing] : entries) {
        if (existingKey == key) {
            existing = std::move(value);
            return;
        }
    }
    entries.emplace_back(key, std::move(value));
}

const ActionValue* ActionDescriptor::Find(uint32_t key) const
{
    // The first match wins; Put never adds a second entry for a key.
    for (const auto& [existingKey, value] : entries) {
        if (existingKey == key)
            return &value;
    }
    return nullptr;
}

void ActionDescriptor::Erase(uint32_t key)
{
    // Removes every entry with the key, including duplicates written directly to entries; an
    // absent key changes nothing.
    std::erase_if(entries, [key](const auto& entry) { return entry.first == key; });
}

} // namespace platform
