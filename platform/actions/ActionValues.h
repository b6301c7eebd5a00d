// The platform's descriptors, references and lists: what the action suites hand out as
// opaque handles. Values copy deeply; a descriptor keeps its keys in the order put.
#pragma once

#include "PIActions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class ActionDescriptor;
class ActionList;

// A heap-held value that copies what it holds (for the recursive value types).
template <typename T> class Boxed {
public:
    Boxed()
        : held(std::make_unique<T>())
    {
    }
    Boxed(T value)
        : held(std::make_unique<T>(std::move(value)))
    {
    }
    Boxed(const Boxed& other)
        : held(std::make_unique<T>(*other.held))
    {
    }
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other)
    {
        held = std::make_unique<T>(*other.held);
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;

    T& operator*() { return *held; }
    const T& operator*() const { return *held; }
    T* operator->() { return held.get(); }
    const T* operator->() const { return held.get(); }

private:
    std::unique_ptr<T> held;
};

struct UnitFloat {
    uint32_t unit = 0;
    double value = 0;
};

struct Enumerated {
    uint32_t type = 0;
    uint32_t value = 0;
};

struct ClassValue {
    uint32_t classID = 0;
};

struct AliasValue {
    std::string path;
};

struct RawData {
    std::vector<uint8_t> bytes;
};

struct ObjectValue {
    uint32_t classID = 0;
    Boxed<ActionDescriptor> descriptor;
};

// One element of a reference: a class and how the object of that class is chosen.
struct ReferenceElement {
    uint32_t form = formClass; // formClass, formEnumerated, formIdentifier, ...
    uint32_t desiredClass = 0;
    Enumerated enumerated; // formEnumerated
    uint32_t number = 0; // formIdentifier, formIndex
    int32_t offset = 0; // formOffset
    std::string name; // formName
    uint32_t property = 0; // formProperty
};

ReferenceElement ClassElement(uint32_t desiredClass);
ReferenceElement EnumeratedElement(uint32_t desiredClass, uint32_t type, uint32_t value);
ReferenceElement IdentifierElement(uint32_t desiredClass, uint32_t identifier);
ReferenceElement IndexElement(uint32_t desiredClass, uint32_t index);
ReferenceElement NameElement(uint32_t desiredClass, std::string name);
ReferenceElement OffsetElement(uint32_t desiredClass, int32_t offset);
ReferenceElement PropertyElement(uint32_t desiredClass, uint32_t key);

// The first element names the object; each later one its container.
struct ActionReference {
    std::vector<ReferenceElement> elements;
};

using ActionValue = std::variant<int32_t, double, UnitFloat, std::string, bool, Boxed<ActionList>,
    ObjectValue, Enumerated, ActionReference, ClassValue, AliasValue, RawData>;

// The value type code of a value (typeInteger, typeFloat, ...).
DescriptorTypeID TypeOf(const ActionValue& value);

class ActionList {
public:
    std::vector<ActionValue> values;
};

class ActionDescriptor {
public:
    // Puts value under key, replacing a value already there in place.
    void Put(uint32_t key, ActionValue value);
    // The value under key, or null.
    const ActionValue* Find(uint32_t key) const;
    bool Has(uint32_t key) const { return Find(key) != nullptr; }
    void Erase(uint32_t key);

    // The value under key when it has type T, else null.
    template <typename T> const T* Get(uint32_t key) const
    {
        const ActionValue* value = Find(key);
        return value != nullptr ? std::get_if<T>(value) : nullptr;
    }

    std::vector<std::pair<uint32_t, ActionValue>> entries;
};

// Handles of the C interface are the objects themselves.
inline ActionDescriptor* FromHandle(PIActionDescriptor handle)
{
    return reinterpret_cast<ActionDescriptor*>(handle);
}
inline PIActionDescriptor ToHandle(ActionDescriptor* descriptor)
{
    return reinterpret_cast<PIActionDescriptor>(descriptor);
}
inline ActionReference* FromHandle(PIActionReference handle)
{
    return reinterpret_cast<ActionReference*>(handle);
}
inline PIActionReference ToHandle(ActionReference* reference)
{
    return reinterpret_cast<PIActionReference>(reference);
}
inline ActionList* FromHandle(PIActionList handle)
{
    return reinterpret_cast<ActionList*>(handle);
}
inline PIActionList ToHandle(ActionList* list)
{
    return reinterpret_cast<PIActionList>(list);
}

} // namespace platform
