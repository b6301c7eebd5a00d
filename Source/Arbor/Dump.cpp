/*
 * Logs host descriptors, lists and references as indented lines, naming every identifier through
 * LongToStr. DumpDescriptor and DumpList hand each entry to DumpValue. DumpValue switches on the
 * value's type and recurses into DumpDescriptor, DumpList or DumpReference for nested objects,
 * lists and references, two spaces further in at each level. DumpReference walks from one element
 * outward through its containers and logs each one with DumpElement. A value whose getter fails is
 * skipped without a line.
 */
#include "Dump.h"

#include "DumpTermNames.h"
#include "PITerms.h"
#include "PIUObjects.h"
#include "run/RunLog.h"

#include <vector>

namespace {

// Types the platform does not hand out itself; they read like objects and aliases.

// Run-time identifiers lie at or below it: one below four blanks, the lowest printable code.
constexpr uint32_t kHighestRuntimeID = 0x2020201F;
// Limits of the fixed buffers for a host string identifier and a POSIX path; each buffer is one
// byte larger so that the text keeps its terminator.
constexpr uint32_t kMaxStringID = 1000;
constexpr uint32_t kMaxPath = 2048;

// The host's string identifier of a run-time identifier; empty when it has none.
std::string HostStringID(uint32_t code)
{
    // On failure the result is empty, which LongToStr takes as a code with no string identifier.
    char buffer[kMaxStringID + 1] = "";
    if (sPSBasicActionControl->TypeIDToStringID(code, buffer, sizeof buffer) != piNoErr)
        return {};
    return buffer;
}

std::string QuotedCode(uint32_t code)
{
    // Unpacks the four bytes with the high byte first; for example, 0x41424344 gives the six
    // characters 'ABCD', quotes included.
    return {'\'', char(code >> 24), char(code >> 16), char(code >> 8), char(code), '\''};
}

// The text of a string value, read with its length first; get(buffer, size) reads it.
template <typename GetLength, typename Get> std::string ReadText(GetLength getLength, Get get)
{
    uint32_t length = 0;
    if (getLength(&length) != piNoErr)
        return {};
    // One byte more than the reported length, zero-filled, so the text ends after at most length
    // characters even when get writes less or fails; a length of 0 gives an empty string.
    std::vector<char> buffer(std::size_t {length} + 1, '\0');
    get(buffer.data(), length + 1);
    // Building the string from data() stops at the first null byte.
    return buffer.data();
}

// The full path of an alias value, which is freed.
std::string AliasPath(PIPath alias)
{
    char buffer[kMaxPath + 1] = "";
    // The result of ToPOSIX is not checked; the alias is freed either way, and the buffer starts
    // out empty.
    sPIPath->ToPOSIX(alias, buffer, sizeof buffer);
    sPIPath->Free(alias);
    return buffer;
}

// Logs the value at (container, at) of a descriptor (at is a key) or a list (at is an
// index): head names it ("  keyWidth" or "  "), other is the word of a type the dump
// does not read ("desc" or "list").
template <typename Procs, typename Container>
void DumpValue(PIUSuite<Procs>& suite, Container container, uint32_t at, const std::string& head,
    const std::string& indent, const char* other)
{
    DescriptorTypeID type = 0;
    if (suite->GetType(container, at, &type) != piNoErr)
        return;
    const std::string named = head + "(" + LongToStr(type, "type") + ")";
    const std::string nested = indent + "  ";
    // Global objects and paths go through the same getters as objects and aliases, as the note
    // above the constants says.
    switch (type) {
    case typeGlobalObject:
    case typeObject: {
        DescriptorClassID classID = 0;
        PIUDescriptor object;
        // The class is logged on this line and the object's keys follow one indent deeper.
        if (suite->GetObject(container, at, &classID, object.Out()) == piNoErr) {
            LogInfo("%s %s", named, LongToStr(classID, "class"));
            DumpDescriptor(object, nested);
        }
        break;
    }
    case typePath:
    case typeAlias: {
        PIPath alias = nullptr;
        // AliasPath frees the alias after reading it, so nothing stays allocated here.
        if (suite->GetAlias(container, at, &alias) == piNoErr)
            LogInfo("%s = %s", named, AliasPath(alias));
        break;
    }
    case typeChar:
        LogInfo("%s = %s", named,
            ReadText([&](uint32_t* length) { return suite->GetStringLength(container, at, length); },
                [&](char* buffer, uint32_t size) { return suite->GetString(container, at, buffer, size); }));
        break;
    case typeUnitFloat: {
        DescriptorUnitID unit = 0;
        double value = 0;
        if (suite->GetUnitFloat(container, at, &unit, &value) == piNoErr)
            LogInfo("%s = %g %s", named, value, LongToStr(unit, "unit"));
        break;
    }
    case typeValueList: {
        PIUList list;
        if (suite->GetList(container, at, list.Out()) == piNoErr) {
            LogInfo("%s", named);
            DumpList(list, nested);
        }
        break;
    }
    case typeBoolean: {
        PIBoolean flag = 0;
        if (suite->GetBoolean(container, at, &flag) == piNoErr)
            LogInfo("%s = %s", named, flag ? "true" : "false");
        break;
    }
    case typeFloat: {
        double value = 0;
        if (suite->GetFloat(container, at, &value) == piNoErr)
            LogInfo("%s = %g", named, value);
        break;
    }
    case typeEnumerated: {
        DescriptorEnumTypeID enumType = 0;
        DescriptorEnumID value = 0;
        if (suite->GetEnumerated(container, at, &enumType, &value) == piNoErr)
            LogInfo("%s = %s %s", named, LongToStr(value, "enum"), LongToStr(enumType, "type"));
        break;
    }
    case typeInteger: {
        int32_t value = 0;
        if (suite->GetInteger(container, at, &value) == piNoErr)
            LogInfo("%s = %d", named, value);
        break;
    }
    case typeObjectSpecifier: {
        PIUReference reference;
        if (suite->GetReference(container, at, reference.Out()) == piNoErr) {
            LogInfo("%s", named);
            DumpReference(reference, nested);
        }
        break;
    }
    // A type with no case is marked with asterisks, and other is appended directly after head, for
    // example head followed by "desc(**" and the type name.
    default: LogInfo("%s%s(**%s**)", head, other, LongToStr(type, "type")); break;
    }
}

// Logs the first element of reference.
void DumpElement(PIActionReference reference, const std::string& indent)
{
    DescriptorFormID form = 0;
    DescriptorClassID desiredClass = 0;
    // An element whose form or desired class cannot be read is not logged at all.
    if (sPSActionReference->GetForm(reference, &form) != piNoErr
        || sPSActionReference->GetDesiredClass(reference, &desiredClass) != piNoErr)
        return;
    const std::string classText = LongToStr(desiredClass, "class");
    const std::string formText = LongToStr(form, "form");
    const std::string named = indent + classText + "(" + formText + ")";
    switch (form) {
    // A class-form element holds nothing beyond its class, so the class name is repeated as its
    // value.
    case formClass: LogInfo("%s = %s", named, classText); break;
    case formEnumerated: {
        DescriptorEnumTypeID type = 0;
        DescriptorEnumID value = 0;
        if (sPSActionReference->GetEnumerated(reference, &type, &value) == piNoErr)
            LogInfo("%s = %s %s", named, LongToStr(value, "enum"), LongToStr(type, "type"));
        break;
    }
    case formIdentifier: {
        uint32_t identifier = 0;
        if (sPSActionReference->GetIdentifier(reference, &identifier) == piNoErr)
            LogInfo("%s = %u", named, identifier);
        break;
    }
    case formIndex: {
        uint32_t index = 0;
        if (sPSActionReference->GetIndex(reference, &index) == piNoErr)
            LogInfo("%s = %u", named, index);
        break;
    }
    case formName:
        LogInfo("%s = %s", named,
            ReadText([&](uint32_t* length) { return sPSActionReference->GetNameLength(reference, length); },
                [&](char* buffer, uint32_t size) {
                    return sPSActionReference->GetName(reference, buffer, size);
                }));
        break;
    case formProperty: {
        DescriptorKeyID key = 0;
        if (sPSActionReference->GetProperty(reference, &key) == piNoErr)
            LogInfo("%s = %s", named, LongToStr(key, "key"));
        break;
    }
    case formOffset: {
        int32_t offset = 0;
        if (sPSActionReference->GetOffset(reference, &offset) == piNoErr)
            LogInfo("%s = %d", named, offset);
        break;
    }
    default: LogInfo("%sref(**%s**) %s", indent, formText, classText); break;
    }
}

} // namespace

std::string LongToStr(uint32_t code, const char* category)
{
    // Codes above the limit are printable four-character codes and are never sent to the host; for
    // example, 0x20202020 (four blanks) goes straight to the table.
    if (code <= kHighestRuntimeID) {
        std::string stringID = HostStringID(code);
        if (!stringID.empty())
            return stringID;
    }
    // The table is searched only when the host gives no name, and a code found in neither place is
    // quoted.
    const char* name = FindTermName(code, category);
    return name != nullptr ? name : QuotedCode(code);
}

void DumpDescriptor(PIActionDescriptor descriptor, const std::string& indent)
{
    uint32_t count = 0;
    // A null descriptor or a failed count logs nothing.
    if (descriptor == nullptr || sPSActionDescriptor->GetCount(descriptor, &count) != piNoErr)
        return;
    for (uint32_t index = 0; index < count; ++index) {
        DescriptorKeyID key = 0;
        if (sPSActionDescriptor->GetKey(descriptor, index, &key) == piNoErr)
            DumpValue(sPSActionDescriptor, descriptor, key, indent + LongToStr(key, "key"), indent, "desc");
    }
}

void DumpList(PIActionList list, const std::string& indent)
{
    uint32_t count = 0;
    if (list == nullptr || sPSActionList->GetCount(list, &count) != piNoErr)
        return;
    for (uint32_t index = 0; index < count; ++index)
        DumpValue(sPSActionList, list, index, indent, indent, "list");
}

void DumpReference(PIActionReference reference, const std::string& indent)
{
    // After the first step, element points into fetched, so fetched must stay alive until the next
    // container replaces it; the caller's reference is only read.
    PIUReference fetched; // the container being dumped, once the walk has left the caller's element
    PIActionReference element = reference;
    while (element != nullptr) {
        DumpElement(element, indent);
        PIUReference container;
        // The walk ends when the host reports an error for the container or hands back null.
        if (sPSActionReference->GetContainer(element, container.Out()) != piNoErr)
            break;
        fetched = std::move(container);
        element = fetched;
    }
}
