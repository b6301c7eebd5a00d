/*
 * Reads properties of host objects through action references. GetProperty names the property of
 * the target object of a class and asks action control for it. ReadProperty hands the resulting
 * descriptor to a reader, and the PIUGetInfo overloads each supply one. Every reader writes its
 * output only when the host read succeeds and returns the host's error code either way.
 * Indexed-object lookup, key tests and error-message reading work on descriptors the same way.
 */
#include "PIUGetInfo.h"
#include "PITerms.h"

#include <vector>

namespace {

// Gets the descriptor holding property key of the target object of desiredClass.
PIErr GetProperty(DescriptorClassID desiredClass, DescriptorKeyID key, PIUDescriptor* result)
{
    PIUReference reference = PIUReference::Make();
    // The property goes into the reference before the class it belongs to, so the reference reads
    // "this property of the target object of desiredClass".
    sPSActionReference->PutProperty(reference, classProperty, key);
    sPSActionReference->PutEnumerated(reference, desiredClass, typeOrdinal, enumTarget);
    return sPSActionControl->Get(result->Out(), reference);
}

// Reads the property, then the one value with read(descriptor).
template <typename Read> PIErr ReadProperty(DescriptorClassID desiredClass, DescriptorKeyID key, Read read)
{
    PIUDescriptor result;
    const PIErr error = GetProperty(desiredClass, key, &result);
    // When Get fails, the reader is not called and Get's error is returned.
    return error != piNoErr ? error : read(result.get());
}

std::string ReadText(PIActionDescriptor descriptor, DescriptorKeyID key, uint32_t maxLength, PIErr* error)
{
    // The zeroed buffer is one byte longer than maxLength, so the text ends within it even when
    // GetString writes nothing.
    std::vector<char> buffer(static_cast<std::size_t>(maxLength) + 1, '\0');
    *error = sPSActionDescriptor->GetString(descriptor, key, buffer.data(), maxLength + 1);
    // The text is returned even on error; callers use it only when the error is piNoErr.
    return buffer.data();
}

} // namespace

DescriptorTypeID PIUTypeID(const char* stringID)
{
    DescriptorTypeID id = 0;
    // The id stays 0 when the host cannot convert the string.
    sPSActionControl->StringIDToTypeID(stringID, &id);
    return id;
}

PIErr PIUGetInfo(DescriptorClassID desiredClass, DescriptorKeyID key, int32_t* value)
{
    return ReadProperty(desiredClass, key,
        [&](PIActionDescriptor d) { return PIUGetSingleItemFromDescriptor(d, key, value); });
}

PIErr PIUGetInfo(DescriptorClassID desiredClass, DescriptorKeyID key, bool* value)
{
    return ReadProperty(desiredClass, key,
        [&](PIActionDescriptor d) { return PIUGetSingleItemFromDescriptor(d, key, value); });
}

PIErr PIUGetInfo(DescriptorClassID desiredClass, DescriptorKeyID key, double* value, DescriptorUnitID* unit)
{
    return ReadProperty(desiredClass, key, [&](PIActionDescriptor d) {
        DescriptorTypeID type = 0;
        PIErr error = sPSActionDescriptor->GetType(d, key, &type);
        // Only a unit float carries a unit; any other type falls through to the plain float read,
        // which leaves unit untouched.
        if (error == piNoErr && type == typeUnitFloat) {
            DescriptorUnitID found = 0;
            double number = 0;
            error = sPSActionDescriptor->GetUnitFloat(d, key, &found, &number);
            if (error == piNoErr) {
                *value = number;
                if (unit != nullptr)
                    *unit = found;
            }
            return error;
        }
        // A failed type lookup returns its error without trying the float read.
        return error != piNoErr ? error : PIUGetSingleItemFromDescriptor(d, key, value);
    });
}

PIErr PIUGetInfo(DescriptorClassID desiredClass, DescriptorKeyID key, std::string* value, uint32_t maxLength)
{
    return ReadProperty(desiredClass, key,
        [&](PIActionDescriptor d) { return PIUGetSingleItemFromDescriptor(d, key, value, maxLength); });
}

PIErr PIUGetInfoEnumerated(
    DescriptorClassID desiredClass, DescriptorKeyID key, DescriptorEnumID* value, DescriptorEnumTypeID* type)
{
    return ReadProperty(desiredClass, key, [&](PIActionDescriptor d) {
        DescriptorEnumTypeID foundType = 0;
        DescriptorEnumID found = 0;
        const PIErr error = sPSActionDescriptor->GetEnumerated(d, key, &foundType, &found);
        if (error == piNoErr) {
            *value = found;
            if (type != nullptr)
                *type = foundType;
        }
        return error;
    });
}

PIErr PIUGetInfoObject(DescriptorClassID desiredClass, DescriptorKeyID key, PIUDescriptor* value)
{
    return ReadProperty(desiredClass, key, [&](PIActionDescriptor d) {
        PIActionDescriptor object = nullptr;
        // Passing nullptr for the class means the object's class is not asked for.
        const PIErr error = sPSActionDescriptor->GetObject(d, key, nullptr, &object);
        if (error == piNoErr)
            *value = PIUDescriptor(object);
        return error;
    });
}

PIErr PIUGetSingleItemFromDescriptor(PIActionDescriptor descriptor, DescriptorKeyID key, int32_t* value)
{
    int32_t read = 0;
    const PIErr error = sPSActionDescriptor->GetInteger(descriptor, key, &read);
    if (error == piNoErr)
        *value = read;
    return error;
}

PIErr PIUGetSingleItemFromDescriptor(PIActionDescriptor descriptor, DescriptorKeyID key, bool* value)
{
    PIBoolean read = 0;
    const PIErr error = sPSActionDescriptor->GetBoolean(descriptor, key, &read);
    // Any nonzero PIBoolean reads as true.
    if (error == piNoErr)
        *value = read != 0;
    return error;
}

PIErr PIUGetSingleItemFromDescriptor(PIActionDescriptor descriptor, DescriptorKeyID key, double* value)
{
    double read = 0;
    const PIErr error = sPSActionDescriptor->GetFloat(descriptor, key, &read);
    if (error == piNoErr)
        *value = read;
    return error;
}

PIErr PIUGetSingleItemFromDescriptor(
    PIActionDescriptor descriptor, DescriptorKeyID key, std::string* value, uint32_t maxLength)
{
    PIErr error = piNoErr;
    std::string read = ReadText(descriptor, key, maxLength, &error);
    if (error == piNoErr)
        *value = std::move(read);
    return error;
}

bool PIUHasKey(PIActionDescriptor descriptor, DescriptorKeyID key)
{
    PIBoolean has = 0;
    // has is read only when HasKey succeeds; a null descriptor gives false without asking the
    // host.
    return descriptor != nullptr && sPSActionDescriptor->HasKey(descriptor, key, &has) == piNoErr && has;
}

PIErr PIUGetIndexedObject(
    uint32_t documentIndex, DescriptorClassID desiredClass, uint32_t index, PIUDescriptor* value)
{
    PIUReference reference = PIUReference::Make();
    // For classDocument the reference names only the document; otherwise it names the indexed
    // object and then the document that holds it.
    if (desiredClass != classDocument)
        sPSActionReference->PutIndex(reference, desiredClass, index);
    sPSActionReference->PutIndex(reference, classDocument, documentIndex);
    return sPSActionControl->Get(value->Out(), reference);
}

bool PIUGetErrorString(PIActionDescriptor result, std::string* text, uint32_t maxLength)
{
    if (result == nullptr)
        return false;
    PIErr error = piNoErr;
    std::string read = ReadText(result, keyMessage, maxLength, &error);
    // An empty message counts as none, and text is left unchanged.
    if (error != piNoErr || read.empty())
        return false;
    *text = std::move(read);
    return true;
}
