// The descriptor and list suites. Both read typed values the same way: a descriptor
// by key, a list by index; the getters below are written once for both.
#include "ActionValues.h"
#include "Handles.h"
#include "Suites.h"

#include <cstring>

namespace platform {

namespace {

const ActionValue* Locate(PIActionDescriptor descriptor, uint32_t key)
{
    // Lookup by key through ActionDescriptor::Find. A missing key yields null, which Read reports
    // as piKeyNotFoundErr.
    return FromHandle(descriptor)->Find(key);
}

const ActionValue* Locate(PIActionList list, uint32_t index)
{
    const auto& values = FromHandle(list)->values;
    // An index past the end yields null, so a list reports an out-of-range index as
    // piKeyNotFoundErr, the same as a missing key, and not as piParamErr.
    return index < values.size() ? &values[index] : nullptr;
}

// Runs store on the value at (container, at) when it has type T.
template <typename T, typename Container, typename Store>
PIErr Read(Container container, uint32_t at, Store store)
{
    return Guarded([&] {
        // The order of checks fixes the code: a null container gives piParamErr, a missing value
        // piKeyNotFoundErr, and another type piWrongTypeErr. store runs only on an exact match, so
        // outputs are untouched on every error.
        if (container == nullptr)
            return PIErr {piParamErr};
        const ActionValue* value = Locate(container, at);
        if (value == nullptr)
            return PIErr {piKeyNotFoundErr};
        // The stored alternative must be exactly T; nothing is converted. An integer read through
        // GetFloat gives piWrongTypeErr.
        const T* typed = std::get_if<T>(value);
        if (typed == nullptr)
            return PIErr {piWrongTypeErr};
        store(*typed);
        return PIErr {piNoErr};
    });
}

// Getters is instantiated twice. For descriptors, at is a key; for lists, at is an index. Overload
// resolution on Locate picks the lookup, so both suites share these bodies.
template <typename Container> struct Getters {
    static PIErr GetType(Container c, uint32_t at, DescriptorTypeID* type)
    {
        return Guarded([&] {
            // Unlike Read, a null container here gives piKeyNotFoundErr rather than piParamErr.
            const ActionValue* value = c != nullptr ? Locate(c, at) : nullptr;
            if (value == nullptr)
                return PIErr {piKeyNotFoundErr};
            *type = TypeOf(*value);
            return PIErr {piNoErr};
        });
    }
    static PIErr GetInteger(Container c, uint32_t at, int32_t* out)
    {
        return Read<int32_t>(c, at, [&](int32_t v) { *out = v; });
    }
    static PIErr GetFloat(Container c, uint32_t at, double* out)
    {
        return Read<double>(c, at, [&](double v) { *out = v; });
    }
    static PIErr GetUnitFloat(Container c, uint32_t at, DescriptorUnitID* unit, double* out)
    {
        // The unit output is optional, skipped when null; the value is always written.
        return Read<UnitFloat>(c, at, [&](const UnitFloat& v) {
            if (unit != nullptr)
                *unit = v.unit;
            *out = v.value;
        });
    }
    static PIErr GetStringLength(Container c, uint32_t at, uint32_t* length)
    {
        // Reports the std::string size in bytes; no terminator is counted.
        return Read<std::string>(
            c, at, [&](const std::string& v) { *length = static_cast<uint32_t>(v.size()); });
    }
    static PIErr GetString(Container c, uint32_t at, char* buffer, uint32_t size)
    {
        PIErr copied = piNoErr;
        // A lookup failure takes precedence; otherwise the caller gets CopyText's own result.
        const PIErr read
            = Read<std::string>(c, at, [&](const std::string& v) { copied = CopyText(v, buffer, size); });
        return read != piNoErr ? read : copied;
    }
    static PIErr GetBoolean(Container c, uint32_t at, PIBoolean* out)
    {
        return Read<bool>(c, at, [&](bool v) { *out = v; });
    }
    static PIErr GetList(Container c, uint32_t at, PIActionList* out)
    {
        // The caller receives a new ActionList copied from the stored one, owns it, and frees it
        // through the list suite. Changing it does not touch the container.
        return Read<Boxed<ActionList>>(
            c, at, [&](const Boxed<ActionList>& v) { *out = ToHandle(new ActionList(*v)); });
    }
    static PIErr GetObject(Container c, uint32_t at, DescriptorClassID* type, PIActionDescriptor* out)
    {
        // Returns a new copy of the nested descriptor, owned by the caller. The class output is
        // optional.
        return Read<ObjectValue>(c, at, [&](const ObjectValue& v) {
            if (type != nullptr)
                *type = v.classID;
            *out = ToHandle(new ActionDescriptor(*v.descriptor));
        });
    }
    static PIErr GetEnumerated(Container c, uint32_t at, DescriptorEnumTypeID* type, DescriptorEnumID* out)
    {
        return Read<Enumerated>(c, at, [&](const Enumerated& v) {
            if (type != nullptr)
                *type = v.type;
            *out = v.value;
        });
    }
    static PIErr GetReference(Container c, uint32_t at, PIActionReference* out)
    {
        return Read<ActionReference>(
            c, at, [&](const ActionReference& v) { *out = ToHandle(new ActionReference(v)); });
    }
    static PIErr GetClass(Container c, uint32_t at, DescriptorClassID* out)
    {
        return Read<ClassValue>(c, at, [&](const ClassValue& v) { *out = v.classID; });
    }
    static PIErr GetAlias(Container c, uint32_t at, PIPath* out)
    {
        // Makes a new path from the stored text; the caller frees it through the path suite.
        return Read<AliasValue>(c, at, [&](const AliasValue& v) { *out = NewPath(v.path); });
    }
    static PIErr GetDataLength(Container c, uint32_t at, int32_t* length)
    {
        return Read<RawData>(
            c, at, [&](const RawData& v) { *length = static_cast<int32_t>(v.bytes.size()); });
    }
    static PIErr GetData(Container c, uint32_t at, void* out)
    {
        // No size is passed in, so out must already hold the length GetDataLength reported. Empty
        // data copies nothing.
        return Read<RawData>(c, at, [&](const RawData& v) {
            if (!v.bytes.empty())
                std::memcpy(out, v.bytes.data(), v.bytes.size());
        });
    }
};

// ---- descriptors ----

// Puts value under key of descriptor.
PIErr Put(PIActionDescriptor descriptor, uint32_t key, ActionValue value)
{
    return Guarded([&] {
        if (descriptor == nullptr)
            return PIErr {piParamErr};
        FromHandle(descriptor)->Put(key, std::move(value));
        return PIErr {piNoErr};
    });
}

PIErr Make(PIActionDescriptor* descriptor)
{
    return Guarded([&] {
        *descriptor = ToHandle(new ActionDescriptor);
        return PIErr {piNoErr};
    });
}

PIErr Free(PIActionDescriptor descriptor)
{
    delete FromHandle(descriptor);
    return piNoErr;
}

PIErr GetCount(PIActionDescriptor descriptor, uint32_t* count)
{
    if (descriptor == nullptr)
        return piParamErr;
    *count = static_cast<uint32_t>(FromHandle(descriptor)->entries.size());
    return piNoErr;
}

PIErr GetKey(PIActionDescriptor descriptor, uint32_t index, DescriptorKeyID* key)
{
    // Keys are indexed in the order of entries. An index out of range gives piParamErr here,
    // unlike the value getters.
    if (descriptor == nullptr || index >= FromHandle(descriptor)->entries.size())
        return piParamErr;
    *key = FromHandle(descriptor)->entries[index].first;
    return piNoErr;
}

PIErr HasKey(PIActionDescriptor descriptor, DescriptorKeyID key, PIBoolean* hasKey)
{
    if (descriptor == nullptr)
        return piParamErr;
    *hasKey = FromHandle(descriptor)->Has(key);
    return piNoErr;
}

PIErr Erase(PIActionDescriptor descriptor, DescriptorKeyID key)
{
    if (descriptor == nullptr)
        return piParamErr;
    FromHandle(descriptor)->Erase(key);
    return piNoErr;
}

PIErr Clear(PIActionDescriptor descriptor)
{
    if (descriptor == nullptr)
        return piParamErr;
    // Empties every entry at once; the descriptor itself stays valid for new puts.
    FromHandle(descriptor)->entries.clear();
    return piNoErr;
}

PIErr HandleToDescriptor(PIDescriptorHandle handle, PIActionDescriptor* descriptor)
{
    // The handle's JSON is parsed into a new descriptor owned by the caller. A null handle or bad
    // JSON becomes an error code through Guarded.
    return Guarded([&] {
        *descriptor = ToHandle(new ActionDescriptor(DescriptorFromHandle(handle)));
        return PIErr {piNoErr};
    });
}

PIErr AsHandle(PIActionDescriptor descriptor, PIDescriptorHandle* handle)
{
    return Guarded([&] {
        if (descriptor == nullptr)
            return PIErr {piParamErr};
        *handle = DescriptorHandle(*FromHandle(descriptor));
        return PIErr {piNoErr};
    });
}

using D = Getters<PIActionDescriptor>;

// Positional like the other tables: the order must match the fields of PSActionDescriptorProcs.
const PSActionDescriptorProcs descriptorProcs = {
    Make,
    Free,
    GetCount,
    GetKey,
    D::GetType,
    HasKey,
    Erase,
    Clear,
    [](PIActionDescriptor d, DescriptorKeyID k, int32_t v) { return Put(d, k, v); },
    [](PIActionDescriptor d, DescriptorKeyID k, double v) { return Put(d, k, v); },
    [](PIActionDescriptor d, DescriptorKeyID k, DescriptorUnitID u, double v) {
        return Put(d, k, UnitFloat {u, v});
    },
    [](PIActionDescriptor d, DescriptorKeyID k, const char* v) {
        // A null string is refused; otherwise its characters up to the terminator are stored as a
        // std::string.
        return v != nullptr ? Put(d, k, std::string(v)) : PIErr {piParamErr};
    },
    [](PIActionDescriptor d, DescriptorKeyID k, PIBoolean v) { return Put(d, k, v != 0); },
    [](PIActionDescriptor d, DescriptorKeyID k, PIActionList v) {
        return v != nullptr ? Put(d, k, Boxed<ActionList>(*FromHandle(v))) : PIErr {piParamErr};
    },
    [](PIActionDescriptor d, DescriptorKeyID k, DescriptorClassID c, PIActionDescriptor v) {
        return v != nullptr ? Put(d, k, ObjectValue {c, *FromHandle(v)}) : PIErr {piParamErr};
    },
    [](PIActionDescriptor d, DescriptorKeyID k, DescriptorEnumTypeID t, DescriptorEnumID v) {
        return Put(d, k, Enumerated {t, v});
    },
    [](PIActionDescriptor d, DescriptorKeyID k, PIActionReference v) {
        return v != nullptr ? Put(d, k, *FromHandle(v)) : PIErr {piParamErr};
    },
    [](PIActionDescriptor d, DescriptorKeyID k, DescriptorClassID v) { return Put(d, k, ClassValue {v}); },
    [](PIActionDescriptor d, DescriptorKeyID k, PIPath v) {
        // An alias is stored as the path's text, not as the path handle, so later use of the
        // handle does not affect it.
        return v != nullptr ? Put(d, k, AliasValue {PathText(v)}) : PIErr {piParamErr};
    },
    [](PIActionDescriptor d, DescriptorKeyID k, int32_t length, const void* v) {
        // A negative length is refused, and a null pointer is allowed only with length 0. So (0,
        // null) stores empty data, and (4, null) gives piParamErr.
        if (length < 0 || (v == nullptr && length > 0))
            return PIErr {piParamErr};
        const auto* bytes = static_cast<const uint8_t*>(v);
        return Put(d, k, RawData {std::vector<uint8_t>(bytes, bytes + length)});
    },
    D::GetInteger,
    D::GetFloat,
    D::GetUnitFloat,
    D::GetStringLength,
    D::GetString,
    D::GetBoolean,
    D::GetList,
    D::GetObject,
    D::GetEnumerated,
    D::GetReference,
    D::GetClass,
    D::GetAlias,
    D::GetDataLength,
    D::GetData,
    HandleToDescriptor,
    AsHandle,
};

// ---- lists ----

PIErr Append(PIActionList list, ActionValue value)
{
    return Guarded([&] {
        if (list == nullptr)
            return PIErr {piParamErr};
        // Values are appended, so list indices follow the order in which values were appended.
        FromHandle(list)->values.push_back(std::move(value));
        return PIErr {piNoErr};
    });
}

using L = Getters<PIActionList>;

// Positional: the order must match the fields of PSActionListProcs.
const PSActionListProcs listProcs = {
    [](PIActionList* list) {
        return Guarded([&] {
            *list = ToHandle(new ActionList);
            return PIErr {piNoErr};
        });
    },
    [](PIActionList list) {
        delete FromHandle(list);
        return PIErr {piNoErr};
    },
    [](PIActionList list, uint32_t* count) {
        if (list == nullptr)
            return PIErr {piParamErr};
        *count = static_cast<uint32_t>(FromHandle(list)->values.size());
        return PIErr {piNoErr};
    },
    L::GetType,
    [](PIActionList l, int32_t v) { return Append(l, v); },
    [](PIActionList l, double v) { return Append(l, v); },
    [](PIActionList l, DescriptorUnitID u, double v) {
        return Append(l, UnitFloat {u, v});
    },
    [](PIActionList l, const char* v) {
        return v != nullptr ? Append(l, std::string(v)) : PIErr {piParamErr};
    },
    [](PIActionList l, PIBoolean v) { return Append(l, v != 0); },
    [](PIActionList l, PIActionList v) {
        return v != nullptr ? Append(l, Boxed<ActionList>(*FromHandle(v))) : PIErr {piParamErr};
    },
    [](PIActionList l, DescriptorClassID c, PIActionDescriptor v) {
        return v != nullptr ? Append(l, ObjectValue {c, *FromHandle(v)}) : PIErr {piParamErr};
    },
    [](PIActionList l, DescriptorEnumTypeID t, DescriptorEnumID v) {
        return Append(l, Enumerated {t, v});
    },
    [](PIActionList l, PIActionReference v) {
        return v != nullptr ? Append(l, *FromHandle(v)) : PIErr {piParamErr};
    },
    [](PIActionList l, DescriptorClassID v) { return Append(l, ClassValue {v}); },
    [](PIActionList l, PIPath v) {
        return v != nullptr ? Append(l, AliasValue {PathText(v)}) : PIErr {piParamErr};
    },
    [](PIActionList l, int32_t length, const void* v) {
        // Same rule as the descriptor data put: no negative length, and no null pointer with data.
        if (length < 0 || (v == nullptr && length > 0))
            return PIErr {piParamErr};
        const auto* bytes = static_cast<const uint8_t*>(v);
        return Append(l, RawData {std::vector<uint8_t>(bytes, bytes + length)});
    },
    L::GetInteger,
    L::GetFloat,
    L::GetUnitFloat,
    L::GetStringLength,
    L::GetString,
    L::GetBoolean,
    L::GetList,
    L::GetObject,
    L::GetEnumerated,
    L::GetReference,
    L::GetClass,
    L::GetAlias,
    L::GetDataLength,
    L::GetData,
};

} // namespace

const PSActionDescriptorProcs* DescriptorSuite()
{
    // Both accessors return static tables shared by every caller.
    return &descriptorProcs;
}

const PSActionListProcs* ListSuite()
{
    return &listProcs;
}

} // namespace platform
