/*
 * Builds action references and descriptors through the host's suites and plays them with the
 * silent dialog option. Each reference builder makes a fresh reference with one form. On puts a
 * reference under keyNull, which is the shape SelectDocument hands to the select event.
 */
#include "host/HostPlays.h"
#include "PITerms.h"

PIErr PlaySilently(DescriptorEventID event, PIActionDescriptor descriptor)
{
    // The play's result descriptor is taken and dropped; only the code is returned.
    PIUDescriptor result;
    return sPSActionControl->Play(result.Out(), event, descriptor, plugInDialogSilent);
}

PIUReference Ordinal(DescriptorClassID desiredClass, DescriptorEnumID ordinal)
{
    PIUReference reference = PIUReference::Make();
    // typeOrdinal marks ordinal as a position, such as the target, rather than a value.
    sPSActionReference->PutEnumerated(reference, desiredClass, typeOrdinal, ordinal);
    return reference;
}

PIUReference Property(DescriptorClassID desiredClass, DescriptorKeyID key)
{
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutProperty(reference, desiredClass, key);
    return reference;
}

PIUReference LayerIndex(uint32_t index)
{
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutIndex(reference, classLayer, index);
    return reference;
}

PIUReference DocumentByID(int32_t documentID)
{
    PIUReference reference = PIUReference::Make();
    // The signed host ID is passed as the unsigned identifier the suite takes.
    sPSActionReference->PutIdentifier(reference, classDocument, static_cast<uint32_t>(documentID));
    return reference;
}

PIUReference ByName(DescriptorClassID desiredClass, const char* name)
{
    PIUReference reference = PIUReference::Make();
    sPSActionReference->PutName(reference, desiredClass, name);
    return reference;
}

PIUDescriptor On(const PIUReference& reference)
{
    PIUDescriptor descriptor = PIUDescriptor::Make();
    sPSActionDescriptor->PutReference(descriptor, keyNull, reference);
    return descriptor;
}

PIErr SelectDocument(int32_t documentID)
{
    return PlaySilently(eventSelect, On(DocumentByID(documentID)));
}

PIErr SuspendHistoryOfTarget(PIHistoryCallback callback, void* data, const std::string& name)
{
    ASZString historyName = nullptr;
    // The name goes to the host as a ZString, which is released once SuspendHistory returns,
    // whatever its code.
    sASZString->MakeFromCString(name.c_str(), name.size(), &historyName);
    const PIErr code
        = sPSActionControl->SuspendHistory(Ordinal(classDocument, enumTarget), callback, data, historyName);
    sASZString->Release(historyName);
    return code;
}
