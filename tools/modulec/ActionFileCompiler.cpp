/*
 * Compiles a SourceValue tree into the action-file image by walking it top-down, from file to
 * sets, steps, descriptors, items and references. Every level appends its fields to one shared
 * ImageWriter in the exact order the image expects, so the calls must stay in sequence. Malformed
 * source is reported through SourceValue::Fail, with the message naming the offending value.
 */
#include "ActionFileCompiler.h"

#include "ActionModel.h"
#include "Descriptor.h"
#include "ImageWriter.h"
#include "Reference.h"

#include <cctype>
#include <climits>

namespace {

constexpr int64_t kInt32Min = INT32_MIN;
constexpr int64_t kInt32Max = INT32_MAX;

// These are declared ahead because descriptors hold items and items can hold descriptors and
// lists, so the writers call each other recursively.
void WriteDescriptor(ImageWriter& out, const SourceValue& descriptor);
void WriteItemValue(ImageWriter& out, int32_t itemType, const SourceValue& value);

// The one member of an object that is not "key": its name is the tag.
std::pair<std::string, SourceValue> TaggedMember(const SourceValue& object, const char* what)
{
    if (!object.json.is_object())
        object.Fail("must be an object");
    // For example, {"key": "Wdth", "long": 3} yields the tag "long" with the value 3. A second
    // member other than "key" fails, and the message names both tags.
    const SourceJson* tagged = nullptr;
    std::string tag;
    for (const auto& member : object.json.items()) {
        if (member.key() == "key")
            continue;
        if (tagged != nullptr)
            object.Fail("must hold exactly one " + std::string(what) + " tag, found \"" + tag + "\" and \""
                + member.key() + "\"");
        tag = member.key();
        tagged = &member.value();
    }
    if (tagged == nullptr)
        object.Fail(std::string("has no ") + what + " tag");
    // Member returns the value as a SourceValue, so later failures point at the value itself and
    // not the whole object.
    return {tag, object.Member(tag.c_str())};
}

// A [a, b, ...] pair or triple of fixed length.
SourceValue Tuple(const SourceValue& value, std::size_t length)
{
    if (value.Size() != length)
        value.Fail("must hold " + std::to_string(length) + " elements");
    return value;
}

std::string FourCharacters(const SourceValue& value)
{
    const std::string code = value.Identifier();
    if (code.size() != 4)
        value.Fail("must be a four-character code");
    return code;
}

// Spaces are skipped and the remaining digits are read in pairs. For example, "0A 1b" gives the
// bytes 0x0A and 0x1B.
std::vector<uint8_t> HexBytes(const SourceValue& value)
{
    std::string digits;
    for (char c : value.Text()) {
        if (c == ' ')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            value.Fail("must be hexadecimal bytes");
        digits.push_back(c);
    }
    if (digits.size() % 2 != 0)
        value.Fail("must hold whole bytes (an even number of hexadecimal digits)");
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

void WriteReference(ImageWriter& out, const SourceValue& element)
{
    const auto [tag, value] = TaggedMember(element, "reference form");
    // RefFormForTag returns a negative value for a tag it does not know.
    const int32_t form = RefFormForTag(tag);
    if (form < 0)
        element.Fail("unknown reference form \"" + tag + "\"");
    // The form tag is followed by an empty Unicode name, which is a count of 1 and the terminating
    // zero.
    out.ID(tag).Unicode("");
    if (form == refClass) {
        out.StringOrID(value.Identifier());
        return;
    }
    // An enumerated reference takes a class, a type and a value; every other form except a class
    // takes a class and one detail.
    const std::size_t length = form == refEnumerated ? 3 : 2;
    const SourceValue tuple = Tuple(value, length);
    out.StringOrID(tuple.Element(0).Identifier());
    const SourceValue detail = tuple.Element(1);
    switch (form) {
    case refEnumerated: out.StringOrID(detail.Identifier()).StringOrID(tuple.Element(2).Identifier()); break;
    case refIndex:
    // Index and offset references both carry a signed 32-bit integer.
    case refOffset: out.Int(static_cast<int32_t>(detail.Integer(kInt32Min, kInt32Max))); break;
    case refName: out.Unicode(detail.Text()); break;
    case refProperty: out.StringOrID(detail.Identifier()); break;
    }
}

// An item: its key when keyed, its tag and its value.
void WriteItem(ImageWriter& out, const SourceValue& item, bool keyed)
{
    const auto [tag, value] = TaggedMember(item, "item type");
    const int32_t itemType = ItemTypeForTag(tag);
    if (itemType < 0)
        item.Fail("unknown item type \"" + tag + "\"");
    // A descriptor item writes its key before its tag. A list element must have no key and may not
    // be an alias.
    if (keyed)
        out.StringOrID(item.Member("key").Identifier());
    else if (item.Has("key"))
        item.Fail("list elements have no key");
    else if (itemType == itemAlias)
        item.Fail("a list cannot hold an \"alis\" element");
    out.ID(tag);
    WriteItemValue(out, itemType, value);
}

void WriteItemValue(ImageWriter& out, int32_t itemType, const SourceValue& value)
{
    switch (itemType) {
    case itemAlias: {
        const std::vector<uint8_t> bytes = HexBytes(value);
        // Alias data is written as its byte count followed by the raw bytes.
        out.Int(static_cast<int32_t>(bytes.size())).Raw(bytes);
        break;
    }
    case itemBoolean: out.Byte(value.Boolean() ? 1 : 0); break;
    case itemDouble: out.Double(value.Number()); break;
    case itemEnumerated: {
        const SourceValue pair = Tuple(value, 2);
        out.StringOrID(pair.Element(0).Identifier()).StringOrID(pair.Element(1).Identifier());
        break;
    }
    case itemInteger: out.Int(static_cast<int32_t>(value.Integer(kInt32Min, kInt32Max))); break;
    case itemReference:
        // The count of reference elements comes first, then each element in order.
        out.Int(static_cast<int32_t>(value.Size()));
        for (std::size_t i = 0; i < value.Size(); ++i)
            WriteReference(out, value.Element(i));
        break;
    case itemObject: WriteDescriptor(out, value); break;
    case itemText: out.Unicode(value.Text()); break;
    // A class item writes an empty name before its class ID.
    case itemClass: out.Unicode("").StringOrID(value.Identifier()); break;
    case itemUnitFloat: {
        const SourceValue pair = Tuple(value, 2);
        // A unit is written with ID, with no length prefix, so it must be exactly four characters.
        out.ID(FourCharacters(pair.Element(0))).Double(pair.Element(1).Number());
        break;
    }
    case itemList:
        // A list writes its element count, then each element written without a key.
        out.Int(static_cast<int32_t>(value.Size()));
        for (std::size_t i = 0; i < value.Size(); ++i)
            WriteItem(out, value.Element(i), false);
        break;
    }
}

void WriteDescriptor(ImageWriter& out, const SourceValue& descriptor)
{
    descriptor.AllowOnly({"className", "classID", "items"});
    // A missing className defaults to an empty name and a missing classID to "null". Because
    // "null" has four characters, it is written as length 0 plus the code.
    out.Unicode(descriptor.TextOr("className", "")).StringOrID(descriptor.IdentifierOr("classID", "null"));
    if (!descriptor.Has("items")) {
        // A descriptor with no items still records an item count of zero.
        out.Int(0);
        return;
    }
    const SourceValue items = descriptor.Member("items");
    out.Int(static_cast<int32_t>(items.Size()));
    for (std::size_t i = 0; i < items.Size(); ++i)
        WriteItem(out, items.Element(i), true);
}

void WriteStep(ImageWriter& out, const SourceValue& step)
{
    step.AllowOnly(
        {"event", "displayName", "expanded", "enabled", "withDialog", "dialogOptions", "descriptor"});
    const std::string event = step.Member("event").Identifier();
    // Of the flags, only "enabled" defaults to true. dialogOptions must fit in one byte, 0..255.
    out.Byte(step.BooleanOr("expanded", false))
        .Byte(step.BooleanOr("enabled", true))
        .Byte(step.BooleanOr("withDialog", false))
        .Byte(static_cast<uint8_t>(step.IntegerOr("dialogOptions", 0, 255, 0)))
        .ID("TEXT")
        .String(event)
        .String(step.TextOr("displayName", event));
    if (!step.Has("descriptor")) {
        out.Int(0);
        return;
    }
    // -1 marks that a descriptor follows, and the 0 above marks that none does.
    out.Int(-1);
    WriteDescriptor(out, step.Member("descriptor"));
}

void WriteSet(ImageWriter& out, const SourceValue& set)
{
    // "about" describes the effect in the user guide.
    set.AllowOnly({"name", "index", "shiftKey", "commandKey", "colorIndex", "expanded", "steps", "about"});
    // The index and colour index must fit in a signed 16-bit value.
    out.Short(static_cast<int16_t>(set.IntegerOr("index", INT16_MIN, INT16_MAX, 0)))
        .Byte(set.BooleanOr("shiftKey", false))
        .Byte(set.BooleanOr("commandKey", false))
        .Short(static_cast<int16_t>(set.IntegerOr("colorIndex", INT16_MIN, INT16_MAX, 0)))
        .Unicode(set.Member("name").Text())
        .Byte(set.BooleanOr("expanded", false));
    const SourceValue steps = set.Member("steps");
    out.Int(static_cast<int32_t>(steps.Size()));
    for (std::size_t i = 0; i < steps.Size(); ++i)
        WriteStep(out, steps.Element(i));
}

} // namespace

std::vector<uint8_t> CompileActionFile(const SourceValue& source)
{
    source.AllowOnly({"name", "expanded", "sets"});
    ImageWriter out;
    // The image starts with the version, the file name and the expanded flag, followed by the
    // count of sets.
    out.Int(actionFileVersion)
        .Unicode(source.Member("name").Text())
        .Byte(source.BooleanOr("expanded", false));
    const SourceValue sets = source.Member("sets");
    out.Int(static_cast<int32_t>(sets.Size()));
    for (std::size_t i = 0; i < sets.Size(); ++i)
        WriteSet(out, sets.Element(i));
    return out.Bytes();
}
