/*
 * Converts descriptors to JSON and back. Each value becomes an object with one member named by its
 * type tag, such as {"long": 5} or {"UntF": [unit, 2.5]}, and a reference is an array of tagged
 * elements. With JsonUse::Process, identifiers stay numbers, keys are decimal strings and address
 * keys pass through. With JsonUse::File, identifiers are written as text, and address keys are
 * dropped when writing and refused when reading. Reader reports bad input by throwing
 * DescriptorJsonError, whose message begins with the path to the field.
 */
#include "DescriptorJson.h"

#include "EchoedText.h"
#include "Terminology.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>

namespace platform {

namespace {

// Lists and objects within one another: far more than any command's parameters use.
constexpr int kMostNesting = 32;
// Value tags in the order of ActionValue's alternatives, matching what Writer emits; Reader uses
// the list only to refuse unknown tags before dispatching.
constexpr std::string_view kValueTags[]
    = {"long", "doub", "UntF", "TEXT", "bool", "VlLs", "Objc", "enum", "obj ", "type", "alis", "tdta"};
// Tags of the reference forms, checked before an element is read; rele is the tag for formOffset.
constexpr std::string_view kReferenceForms[] = {"Clss", "Enmr", "Idnt", "indx", "name", "rele", "prop"};

std::string Hex(const std::vector<uint8_t>& bytes)
{
    // Two lowercase digits per byte, so {0x0a, 0xff} gives "0aff" and no bytes give an empty
    // string.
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
            // Address keys are dropped only in file use.
            if (use == JsonUse::Process || !IsAddressKey(key))
                json[Key(key)] = Value(value);
        }
        return json;
    }

private:
    // Process use writes identifiers as numbers and file use as IdentifierText, which
    // Reader::Identifier reads back through IdentifierFromText.
    Json Id(uint32_t id) const { return use == JsonUse::Process ? Json(id) : Json(IdentifierText(id)); }
    std::string Key(uint32_t id) const
    {
        // JSON member names must be strings, so process use writes the number in decimal, which
        // Reader::Descriptor parses back with stoul.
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
        // formClass, and any form not listed, is written as Clss with only the class, so an
        // unlisted form's other fields are not written.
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
                    // Lists recurse through Value without a depth check; Reader limits nesting
                    // only when reading back.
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

// Reading: every complaint names the field it is about. The field's path is one string that
// grows and shrinks as the reader goes down and up, so a deep file costs no copy of it per
// level; lists and objects within one another are refused beyond kMostNesting levels.
class Reader {
public:
    // field is the starting path that every complaint begins with.
    Reader(JsonUse use, const std::string& field)
        : use(use)
        , field(field)
    {
    }

    ActionDescriptor Descriptor(const Json& json)
    {
        if (!json.is_object())
            Fail("must be an object");
        ActionDescriptor descriptor;
        for (const auto& member : json.items()) {
            // The key's piece joins the path before any check, so even an empty key's complaint
            // says where it sits.
            const Step at(*this, std::string(".").append(EchoedText(member.key())));
            if (member.key().empty())
                Fail("a key must not be empty");
            // Process keys are the decimal numbers Writer wrote; file keys are identifier text.
            const uint32_t key = use == JsonUse::Process ? static_cast<uint32_t>(std::stoul(member.key()))
                                                         : IdentifierFromText(member.key());
            if (use == JsonUse::File && IsAddressKey(key))
                Fail("holds an in-process address, which is never read from a file");
            descriptor.Put(key, Value(member.value()));
        }
        return descriptor;
    }

private:
    // One more piece of the field's path while it lives.
    class Step {
    public:
        Step(Reader& reader, const std::string& piece)
            : reader(reader)
            , size(reader.field.size())
        {
            // The path grows here and is cut back to its old size in the destructor, so sibling
            // fields never see each other's pieces. Fail builds its message before any Step
            // unwinds, so the message holds the full path, as in "params.size.UntF[1]: must be a
            // number".
            reader.field += piece;
        }
        ~Step() { reader.field.resize(size); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Reader& reader;
        std::size_t size;
    };

    // One more level of lists and objects while it lives.
    class Level {
    public:
        explicit Level(Reader& reader)
            : reader(reader)
        {
            // Depth rises on entry and falls on exit, so the 33rd nested list or object throws. A
            // throw here skips the destructor and leaves depth raised, but the Reader ends with
            // that throw.
            if (++reader.depth > kMostNesting)
                reader.Fail("lists and objects are nested more than " + std::to_string(kMostNesting)
                    + " levels deep");
        }
        ~Level() { --reader.depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Reader& reader;
    };

    static std::string Index(std::size_t i)
    {
        // Index(3) gives "[3]", the piece appended for an array element.
        std::string index = "[";
        index.append(std::to_string(i)).append("]");
        return index;
    }

    [[noreturn]] void Fail(const std::string& message) const
    {
        throw DescriptorJsonError(field + ": " + message);
    }

    const Json& Tuple(const Json& json, std::size_t size) const
    {
        // The array must have exactly size elements: an Enmr body with two elements is refused.
        if (!json.is_array() || json.size() != size)
            Fail("must be an array of " + std::to_string(size) + " elements");
        return json;
    }

    std::string Text(const Json& json) const
    {
        if (!json.is_string())
            Fail("must be a string");
        return json.get<std::string>();
    }

    uint32_t Identifier(const Json& json) const
    {
        // Only process use accepts a bare unsigned number; both uses accept identifier text, which
        // must not be empty.
        if (use == JsonUse::Process && json.is_number_unsigned())
            return json.get<uint32_t>();
        const std::string text = Text(json);
        if (text.empty())
            Fail("must not be empty");
        return IdentifierFromText(text);
    }

    // The element of a tuple at `index`, as an identifier.
    uint32_t IdentifierAt(const Json& tuple, std::size_t index)
    {
        // The element's index is part of the path only while the element is read.
        const Step at(*this, Index(index));
        return Identifier(tuple[index]);
    }

    template <typename Integer> Integer Number(const Json& json) const
    {
        if (!json.is_number_integer())
            Fail("must be an integer");
        // Reading as 64-bit first lets the range be checked against Integer: -1 for uint32_t or
        // 3000000000 for int32_t is refused rather than wrapped.
        const auto value = json.get<int64_t>();
        if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
            Fail("is out of range");
        return static_cast<Integer>(value);
    }

    double Real(const Json& json) const
    {
        // Integers are accepted too and convert to double.
        if (!json.is_number())
            Fail("must be a number");
        return json.get<double>();
    }

    std::vector<uint8_t> HexBytes(const Json& json) const
    {
        const std::string text = Text(json);
        const bool hexadecimal
            = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
        // Empty text passes and gives no bytes; "0aff" gives {10, 255}; "abc" fails for its odd
        // length.
        if (!hexadecimal || text.size() % 2 != 0)
            Fail("must hold whole hexadecimal bytes");
        std::vector<uint8_t> bytes;
        for (std::size_t i = 0; i < text.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        return bytes;
    }

    // The one member of a tagged object.
    std::pair<std::string, const Json*> Tagged(const Json& json) const
    {
        if (!json.is_object() || json.size() != 1)
            Fail("must be an object with one type tag");
        // The tag is the member's name and body points into json, so the pair is valid only while
        // json lives.
        return {json.begin().key(), &json.begin().value()};
    }

    ReferenceElement Element(const Json& json)
    {
        const auto [tag, body] = Tagged(json);
        ReferenceElement element;
        // The tag is checked before its Step, so an unknown tag's complaint gives the element's
        // path without the tag.
        if (std::find(std::begin(kReferenceForms), std::end(kReferenceForms), tag) == std::end(kReferenceForms))
            Fail("unknown reference form \"" + EchoedText(tag) + "\"");
        const Step at(*this, "." + tag);
        if (tag == "Clss") {
            element.form = formClass;
            element.desiredClass = Identifier(*body);
            return element;
        }
        // Enmr carries a class, a type and a value; every other form carries a class and one
        // detail.
        const Json& tuple = Tuple(*body, tag == "Enmr" ? 3 : 2);
        element.desiredClass = IdentifierAt(tuple, 0);
        const Json& detail = tuple[1];
        if (tag == "Enmr") {
            element.form = formEnumerated;
            // Each identifier adds its own index to the path.
            element.enumerated = {IdentifierAt(tuple, 1), IdentifierAt(tuple, 2)};
            return element;
        }
        // Complaints about the detail carry [1] in their path.
        const Step detailField(*this, Index(1));
        if (tag == "Idnt" || tag == "indx") {
            element.form = tag == "Idnt" ? formIdentifier : formIndex;
            // Identifiers and indexes must fit in 32 bits unsigned, so negatives are refused.
            element.number = Number<uint32_t>(detail);
        } else if (tag == "name") {
            element.form = formName;
            element.name = Text(detail);
        } else if (tag == "rele") {
            element.form = formOffset;
            element.offset = Number<int32_t>(detail);
        } else {
            element.form = formProperty;
            element.property = Identifier(detail);
        }
        return element;
    }

    ActionValue Value(const Json& json)
    {
        const auto [tag, body] = Tagged(json);
        if (std::find(std::begin(kValueTags), std::end(kValueTags), tag) == std::end(kValueTags))
            Fail("unknown type tag \"" + EchoedText(tag) + "\"");
        const Step at(*this, "." + tag);
        if (tag == "long")
            return Number<int32_t>(*body);
        if (tag == "doub")
            return Real(*body);
        if (tag == "UntF") {
            const Json& pair = Tuple(*body, 2);
            const uint32_t unit = IdentifierAt(pair, 0);
            const Step value(*this, Index(1));
            // The [1] step applies only while the real is read; the unit's own step has already
            // ended.
            return UnitFloat {unit, Real(pair[1])};
        }
        if (tag == "TEXT")
            return Text(*body);
        if (tag == "bool") {
            // Only a JSON boolean passes; 0, 1 and "true" are refused.
            if (!body->is_boolean())
                Fail("must be true or false");
            return body->get<bool>();
        }
        if (tag == "VlLs") {
            if (!body->is_array())
                Fail("must be an array");
            // The level lasts for the whole list, so each element counts one level deeper than the
            // list itself.
            const Level level(*this);
            ActionList list;
            for (std::size_t i = 0; i < body->size(); ++i) {
                const Step element(*this, Index(i));
                list.values.push_back(Value((*body)[i]));
            }
            return Boxed<ActionList>(std::move(list));
        }
        if (tag == "Objc") {
            const Json& pair = Tuple(*body, 2);
            const uint32_t classID = IdentifierAt(pair, 0);
            // The level is taken before recursing into the descriptor, so each object inside
            // another counts toward kMostNesting.
            const Level level(*this);
            const Step descriptor(*this, Index(1));
            return ObjectValue {classID, Descriptor(pair[1])};
        }
        if (tag == "enum") {
            const Json& pair = Tuple(*body, 2);
            return Enumerated {IdentifierAt(pair, 0), IdentifierAt(pair, 1)};
        }
        if (tag == "obj ") {
            // Reference elements are flat, so no level is taken.
            if (!body->is_array())
                Fail("must be an array");
            ActionReference reference;
            for (std::size_t i = 0; i < body->size(); ++i) {
                const Step element(*this, Index(i));
                reference.elements.push_back(Element((*body)[i]));
            }
            return reference;
        }
        if (tag == "type")
            return ClassValue {Identifier(*body)};
        if (tag == "alis")
            return AliasValue {Text(*body)};
        // Only tdta remains after the tag check.
        return RawData {HexBytes(*body)};
    }

    JsonUse use;
    std::string field;
    // The current nesting of lists and objects, checked by Level.
    int depth = 0;
};

} // namespace

bool IsAddressKey(uint32_t key)
{
    // Function-local statics: the two identifiers are looked up once, on first call.
    static const uint32_t moduleData = StringIDToTypeID("GetModuleData");
    static const uint32_t callbackData = StringIDToTypeID("CallbackData");
    // These three keys hold in-process addresses: VRDt and the two looked up above.
    return key == FourCharCode("VRDt") || key == moduleData || key == callbackData;
}

Json DescriptorToJson(const ActionDescriptor& descriptor, JsonUse use)
{
    // A fresh Writer per call; it holds only the use.
    return Writer(use).Descriptor(descriptor);
}

ActionDescriptor DescriptorFromJson(const Json& json, const std::string& field, JsonUse use)
{
    // A fresh Reader per call, so depth starts at 0 and the path starts at field.
    return Reader(use, field).Descriptor(json);
}

} // namespace platform
