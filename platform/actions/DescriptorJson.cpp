#include "DescriptorJson.h"

#include "Terminology.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace platform {

namespace {

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (uint8_t byte : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

class Writer {
public:
    explicit Writer(JsonUse use)
        : use(use)
    {
    }

    Json Descriptor(const ActionDescriptor& descriptor) const
    {
        Json json = Json::object();
        for (const auto& [key, value] : descriptor.entries) {
            if (use == JsonUse::Process || !IsAddressKey(key))
                json[Key(key)] = Value(value);
        }
        return json;
    }

private:
    Json Id(uint32_t id) const { return use == JsonUse::Process ? Json(id) : Json(IdentifierText(id)); }
    std::string Key(uint32_t id) const
    {
        return use == JsonUse::Process ? std::to_string(id) : IdentifierText(id);
    }

    Json Element(const ReferenceElement& element) const
    {
        const Json desired = Id(element.desiredClass);
        switch (element.form) {
        case formEnumerated:
            return {{"Enmr", {desired, Id(element.enumerated.type), Id(element.enumerated.value)}}};
        case formIdentifier: return {{"Idnt", {desired, element.number}}};
        case formIndex: return {{"indx", {desired, element.number}}};
        case formName: return {{"name", {desired, element.name}}};
        case formOffset: return {{"rele", {desired, element.offset}}};
        case formProperty: return {{"prop", {desired, Id(element.property)}}};
        default: return {{"Clss", desired}};
        }
    }

    Json Value(const ActionValue& value) const
    {
        return std::visit(
            [this](const auto& v) -> Json {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int32_t>)
                    return {{"long", v}};
                else if constexpr (std::is_same_v<T, double>)
                    return {{"doub", v}};
                else if constexpr (std::is_same_v<T, UnitFloat>)
                    return {{"UntF", {Id(v.unit), v.value}}};
                else if constexpr (std::is_same_v<T, std::string>)
                    return {{"TEXT", v}};
                else if constexpr (std::is_same_v<T, bool>)
                    return {{"bool", v}};
                else if constexpr (std::is_same_v<T, Boxed<ActionList>>) {
                    Json values = Json::array();
                    for (const ActionValue& element : v->values)
                        values.push_back(Value(element));
                    return {{"VlLs", values}};
                } else if constexpr (std::is_same_v<T, ObjectValue>)
                    return {{"Objc", {Id(v.classID), Descriptor(*v.descriptor)}}};
                else if constexpr (std::is_same_v<T, Enumerated>)
                    return {{"enum", {Id(v.type), Id(v.value)}}};
                else if constexpr (std::is_same_v<T, ActionReference>) {
                    Json elements = Json::array();
                    for (const ReferenceElement& element : v.elements)
                        elements.push_back(Element(element));
                    return {{"obj ", elements}};
                } else if constexpr (std::is_same_v<T, ClassValue>)
                    return {{"type", Id(v.classID)}};
                else if constexpr (std::is_same_v<T, AliasValue>)
                    return {{"alis", v.path}};
                else
                    return {{"tdta", Hex(v.bytes)}};
            },
            value);
    }

    JsonUse use;
};

// Reading: every complaint names the field it is about.
class Reader {
public:
    explicit Reader(JsonUse use)
        : use(use)
    {
    }

    [[noreturn]] static void Fail(const std::string& field, const std::string& message)
    {
        throw DescriptorJsonError(field + ": " + message);
    }

    static const Json& Tuple(const Json& json, std::size_t size, const std::string& field)
    {
        if (!json.is_array() || json.size() != size)
            Fail(field, "must be an array of " + std::to_string(size) + " elements");
        return json;
    }

    static std::string Text(const Json& json, const std::string& field)
    {
        if (!json.is_string())
            Fail(field, "must be a string");
        return json.get<std::string>();
    }

    uint32_t Identifier(const Json& json, const std::string& field) const
    {
        if (use == JsonUse::Process && json.is_number_unsigned())
            return json.get<uint32_t>();
        const std::string text = Text(json, field);
        if (text.empty())
            Fail(field, "must not be empty");
        return IdentifierFromText(text);
    }

    template <typename Integer> static Integer Number(const Json& json, const std::string& field)
    {
        if (!json.is_number_integer())
            Fail(field, "must be an integer");
        const auto value = json.get<int64_t>();
        if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
            Fail(field, "is out of range");
        return static_cast<Integer>(value);
    }

    static double Real(const Json& json, const std::string& field)
    {
        if (!json.is_number())
            Fail(field, "must be a number");
        return json.get<double>();
    }

    static std::vector<uint8_t> HexBytes(const Json& json, const std::string& field)
    {
        const std::string text = Text(json, field);
        const bool hexadecimal
            = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
        if (!hexadecimal || text.size() % 2 != 0)
            Fail(field, "must hold whole hexadecimal bytes");
        std::vector<uint8_t> bytes;
        for (std::size_t i = 0; i < text.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        return bytes;
    }

    // The one member of a tagged object.
    static std::pair<std::string, const Json*> Tagged(const Json& json, const std::string& field)
    {
        if (!json.is_object() || json.size() != 1)
            Fail(field, "must be an object with one type tag");
        return {json.begin().key(), &json.begin().value()};
    }

    ReferenceElement Element(const Json& json, const std::string& field)
    {
        const auto [tag, body] = Tagged(json, field);
        const std::string at = field + "." + tag;
        ReferenceElement element;
        if (tag == "Clss") {
            element.form = formClass;
            element.desiredClass = Identifier(*body, at);
            return element;
        }
        const std::size_t size = tag == "Enmr" ? 3 : 2;
        const Json& tuple = Tuple(*body, size, at);
        element.desiredClass = Identifier(tuple[0], at + "[0]");
        const Json& detail = tuple[1];
        const std::string detailField = at + "[1]";
        if (tag == "Enmr") {
            element.form = formEnumerated;
            element.enumerated = {Identifier(detail, detailField), Identifier(tuple[2], at + "[2]")};
        } else if (tag == "Idnt" || tag == "indx") {
            element.form = tag == "Idnt" ? formIdentifier : formIndex;
            element.number = Number<uint32_t>(detail, detailField);
        } else if (tag == "name") {
            element.form = formName;
            element.name = Text(detail, detailField);
        } else if (tag == "rele") {
            element.form = formOffset;
            element.offset = Number<int32_t>(detail, detailField);
        } else if (tag == "prop") {
            element.form = formProperty;
            element.property = Identifier(detail, detailField);
        } else {
            Fail(field, "unknown reference form \"" + tag + "\"");
        }
        return element;
    }

    ActionValue Value(const Json& json, const std::string& field)
    {
        const auto [tag, body] = Tagged(json, field);
        const std::string at = field + "." + tag;
        if (tag == "long")
            return Number<int32_t>(*body, at);
        if (tag == "doub")
            return Real(*body, at);
        if (tag == "UntF") {
            const Json& pair = Tuple(*body, 2, at);
            return UnitFloat {Identifier(pair[0], at + "[0]"), Real(pair[1], at + "[1]")};
        }
        if (tag == "TEXT")
            return Text(*body, at);
        if (tag == "bool") {
            if (!body->is_boolean())
                Fail(at, "must be true or false");
            return body->get<bool>();
        }
        if (tag == "VlLs") {
            if (!body->is_array())
                Fail(at, "must be an array");
            ActionList list;
            for (std::size_t i = 0; i < body->size(); ++i)
                list.values.push_back(Value((*body)[i], at + "[" + std::to_string(i) + "]"));
            return Boxed<ActionList>(std::move(list));
        }
        if (tag == "Objc") {
            const Json& pair = Tuple(*body, 2, at);
            return ObjectValue {Identifier(pair[0], at + "[0]"), Descriptor(pair[1], at + "[1]")};
        }
        if (tag == "enum") {
            const Json& pair = Tuple(*body, 2, at);
            return Enumerated {Identifier(pair[0], at + "[0]"), Identifier(pair[1], at + "[1]")};
        }
        if (tag == "obj ") {
            if (!body->is_array())
                Fail(at, "must be an array");
            ActionReference reference;
            for (std::size_t i = 0; i < body->size(); ++i)
                reference.elements.push_back(Element((*body)[i], at + "[" + std::to_string(i) + "]"));
            return reference;
        }
        if (tag == "type")
            return ClassValue {Identifier(*body, at)};
        if (tag == "alis")
            return AliasValue {Text(*body, at)};
        if (tag == "tdta")
            return RawData {HexBytes(*body, at)};
        Fail(field, "unknown type tag \"" + tag + "\"");
    }

    ActionDescriptor Descriptor(const Json& json, const std::string& field)
    {
        if (!json.is_object())
            Fail(field, "must be an object");
        ActionDescriptor descriptor;
        for (const auto& member : json.items()) {
            const std::string at = field + "." + member.key();
            if (member.key().empty())
                Fail(at, "a key must not be empty");
            const uint32_t key = use == JsonUse::Process ? static_cast<uint32_t>(std::stoul(member.key()))
                                                         : IdentifierFromText(member.key());
            if (use == JsonUse::File && IsAddressKey(key))
                Fail(at, "holds an in-process address, which is never read from a file");
            descriptor.Put(key, Value(member.value(), at));
        }
        return descriptor;
    }

private:
    JsonUse use;
};

} // namespace

bool IsAddressKey(uint32_t key)
{
    static const uint32_t moduleData = StringIDToTypeID("GetModuleData");
    static const uint32_t callbackData = StringIDToTypeID("CallbackData");
    return key == FourCharCode("VRDt") || key == moduleData || key == callbackData;
}

Json DescriptorToJson(const ActionDescriptor& descriptor, JsonUse use)
{
    return Writer(use).Descriptor(descriptor);
}

ActionDescriptor DescriptorFromJson(const Json& json, const std::string& field, JsonUse use)
{
    return Reader(use).Descriptor(json, field);
}

} // namespace platform
